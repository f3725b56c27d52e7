#pragma once
// What a navmesh is baked for: the agent's size and reach, and the voxel grid that samples the level.
namespace engine {

struct NavMeshBuildSettings {
  float agentRadius = 0.5f;    // walkable area keeps this far from walls
  float agentHeight = 2.0f;    // minimum free space above the floor
  float agentClimb = 0.4f;     // highest step walked up
  float agentSlope = 45.0f;    // steepest walkable slope, degrees
  float cellSize = 0.25f;      // horizontal voxel size; smaller is finer and slower
  float cellHeight = 0.05f;    // vertical voxel size; the mesh floats a few of these above floors
  float minRegionArea = 2.0f;  // islands smaller than this (m²) are dropped
};

}  // namespace engine
