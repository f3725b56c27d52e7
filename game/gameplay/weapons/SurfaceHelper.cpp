/*
 * Looks up a surface's material or texture name from a collider without keeping any state; only
 * the texture lookup uses the point.
 */
#include "game/gameplay/weapons/SurfaceHelper.h"

#include "engine/physics/TerrainCollider.h"

namespace Ferrox::Runtime {

engine::PhysicMaterial* SurfaceHelper::GetSurfaceMaterial(const engine::Collider* collider,
                                                          const engine::Vector3&) {
  return collider ? collider->SharedMaterial() : nullptr;
}

std::string SurfaceHelper::GetSurfaceTexture(const engine::Collider* collider, const engine::Vector3& point) {
  auto* terrain = dynamic_cast<const engine::TerrainCollider*>(collider);
  if (!terrain) return {};
  int layer = terrain->DominantSurfaceAt(point);
  const auto& names = terrain->SurfaceNames();
  // Any index outside the name list, a negative one included, gives an empty name.
  if (layer < 0 || layer >= static_cast<int>(names.size())) return {};
  return names[static_cast<std::size_t>(layer)];
}

}  // namespace Ferrox::Runtime
