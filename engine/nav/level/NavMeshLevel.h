#pragma once
// The navmesh of a loaded level: its static colliders, baked or taken from the cache, made the
// world's navmesh. A library of its own so the rest of navigation does not need physics.
#include <memory>
#include <string_view>

#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/NavMeshCache.h"
#include "engine/nav/NavMeshData.h"
#include "engine/scene/Layers.h"

namespace engine {

class World;

namespace NavMeshLevel {

// Null, with the world left without a navmesh, when nothing walkable was found.
std::shared_ptr<NavMeshData> Load(World& world, NavMeshCache& cache, std::string_view sceneName,
                                  LayerMask layers = LayerMask::Everything(),
                                  const NavMeshBuildSettings& settings = {},
                                  NavMeshCacheOutcome* outcome = nullptr);

}  // namespace NavMeshLevel

}  // namespace engine
