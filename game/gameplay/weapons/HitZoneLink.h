#pragma once
// The soldiers' hit zones as the weapons see them: a zone on a collider's object scales the damage it
// takes by its multiplier and reports whether its soldier lives.
#include "game/gameplay/level/HitInfo.h"

namespace engine {
class Transform;
}

namespace Ferrox::Runtime {

class HitZoneLink {
 public:
  static bool HasZone(const engine::Transform* transform);
  // A zone whose soldier is alive.
  static bool IsAlive(const engine::Transform* transform);
  static float Multiplier(const engine::Transform* transform);
  // The zone takes hit.Damage × its multiplier (copied into hit.Multiply); false without a live zone.
  static bool ApplyDamage(engine::Transform* transform, OVFramework::Framework::Runtime::HitInfo& hit);
  // The zone takes damage × its multiplier; false without a live zone.
  static bool ApplyDamage(engine::Transform* transform, int damage);
};

}  // namespace Ferrox::Runtime
