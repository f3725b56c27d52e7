#pragma once
// The row of a decal table for a surface that was hit.
#include <deque>
#include <unordered_map>

#include "engine/base/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/Behaviour.h"
#include "game/gameplay/weapons/DecalProperties.h"

namespace engine {
class Transform;
}

namespace Ferrox::Runtime {

// Keeps the decals out in the scene per template, oldest first, so a cap can recycle them. Lives on
// the pool manager's object, so it ends with the world.
class DecalRecycler : public engine::Behaviour {
 public:
  void MakeRoom(const engine::GameObject& decal, int cap);
  void Track(const engine::GameObject& decal, engine::GameObject& copy);
  int LiveCount(const engine::GameObject& decal) const;

  template <class V>
  void Fields(V&) {}

 private:
  std::unordered_map<const engine::GameObject*, std::deque<engine::Ref<engine::GameObject>>> spawned;
};

class DecalHelper {
 public:
  // The first row whose surface name or physic material matches; Empty without one.
  static const DecalProperty& GetDecalPropertyBySurface(const DecalProperties* table,
                                                        const engine::Collider* collider,
                                                        const engine::Vector3& point);
  static const DecalProperty& GetDecalPropertyBySurface(const DecalProperties* table,
                                                        const engine::RaycastHit& hit) {
    return GetDecalPropertyBySurface(table, hit.collider, hit.point);
  }
  // Spawns a pooled decal at the point facing along the normal; parented to `parent` (keeping its
  // world pose) when given. Decals of the pool are capped, so old ones are recycled.
  static engine::GameObject* SpawnDecal(engine::GameObject& decal, const engine::Vector3& point,
                                        const engine::Vector3& normal, engine::Transform* parent);
  // Most decals of one template in the scene at once; the oldest make way.
  static constexpr int kMaxDecalsPerTemplate = 48;
};

}  // namespace Ferrox::Runtime
