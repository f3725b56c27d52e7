#pragma once
// The navmesh of the current world and the queries on it. Each world has at most one navmesh at a
// time; the agents of the world walk on it. Everything here runs on the main thread.
#include <memory>

#include "engine/base/Random.h"
#include "engine/base/Vector3.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshPath.h"

namespace engine {

class World;

struct NavMeshHit {
  Vector3 position;  // the point found (or where a ray stopped)
  Vector3 normal;    // of the wall hit, in the horizontal plane; zero when none
  float distance = 0;
  bool hit = false;
};

namespace NavMesh {

// Makes `data` the navmesh of the world (null removes it). Agents already enabled are placed on the
// new mesh; their paths are requested again.
void SetData(World& world, std::shared_ptr<const NavMeshData> data);
void SetData(std::shared_ptr<const NavMeshData> data);  // the current world
std::shared_ptr<const NavMeshData> Data();

// Path between two points near the mesh. False, with an invalid path, when either end is not
// within reach of the mesh or no path exists; a partial path still returns true.
bool CalculatePath(const Vector3& from, const Vector3& to, NavMeshPath& path);

// Nearest point on the mesh within maxDistance of `source`.
bool SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance);

// Walks a straight line over the mesh from `from` (which must be near the mesh) toward `to`.
// True when an edge stops it first; hit holds the stopping point. A start off the mesh counts as
// blocked at once.
bool Raycast(const Vector3& from, const Vector3& to, NavMeshHit& hit);

// Nearest wall (mesh boundary) to a point near the mesh, searched within maxRadius.
bool FindClosestEdge(const Vector3& source, NavMeshHit& hit, float maxRadius = 100.0f);

// A random point on the mesh at most `radius` (horizontally) from `center`, drawn from `rng`.
// Near a sparse mesh it falls back to the mesh point nearest the center.
bool RandomPointInCircle(const Vector3& center, float radius, Random& rng, Vector3& result);

}  // namespace NavMesh

}  // namespace engine
