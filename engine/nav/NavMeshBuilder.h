#pragma once
// Bakes a navmesh from world-space triangles. A triangle's walkable side is the one that
// Vector3::Cross(b - a, c - a) points to (clockwise seen from that side, as the engine's meshes).
#include <memory>
#include <span>

#include "engine/base/Vector3.h"
#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/NavMeshData.h"

namespace engine {

namespace NavMeshBuilder {

// Null, with the reason logged, when the input is malformed or has no walkable surface.
std::shared_ptr<NavMeshData> Build(const NavMeshBuildSettings& settings, std::span<const Vector3> vertices,
                                   std::span<const int> triangles);

}  // namespace NavMeshBuilder

}  // namespace engine
