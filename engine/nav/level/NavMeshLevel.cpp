/*
 * Collects a world's static triangles on the chosen layers, has the cache load or bake a navmesh
 * from them, and installs the result in the world.
 */
#include "engine/nav/level/NavMeshLevel.h"

#include <vector>

#include "engine/nav/NavMesh.h"
#include "engine/physics/Physics.h"
#include "engine/scene/World.h"

namespace engine {

std::shared_ptr<NavMeshData> NavMeshLevel::Load(World& world, NavMeshCache& cache, std::string_view sceneName,
                                                LayerMask layers, const NavMeshBuildSettings& settings,
                                                NavMeshCacheOutcome* outcome) {
  std::vector<Vector3> vertices;
  std::vector<int> triangles;
  Physics::CollectStaticGeometry(world, layers, vertices, triangles);
  auto data = cache.LoadOrBake(sceneName, settings, vertices, triangles, outcome);
  // A null result is passed on too, which is how the world ends up without a navmesh.
  NavMesh::SetData(world, data);
  return data;
}

}  // namespace engine
