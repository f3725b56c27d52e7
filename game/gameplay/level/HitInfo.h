#pragma once
// One hit of a hit-scan weapon on a soldier's hit zone. Transforms are weak: the shooter or the hit
// body may be gone by the time the hit is read.
#include <string>

#include "engine/base/Vector3.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace OVFramework::Framework::Runtime {

struct HitInfo {
  int Damage = 0;
  engine::Ref<engine::Transform> HitTransfrom;
  engine::Vector3 HitPoint;
  engine::Ref<engine::Transform> HitFrom;  // the weapon's fire point
  float Multiply = 0;                      // the zone's multiplier, copied in by the weapon
  std::string Tag;
  engine::Vector3 FirePoint;
  float Force = 0;

  float RealDamage() const { return Multiply * static_cast<float>(Damage); }
  // Unit vector from the hit towards the shooter; zero when either end is gone or they coincide.
  engine::Vector3 Direction() const {
    auto* from = HitFrom.get();
    auto* hit = HitTransfrom.get();
    if (!from || !hit) return {};
    engine::Vector3 d = from->Position() - hit->Position();
    float length = d.Magnitude();
    return length > 1e-6f ? d / length : engine::Vector3{};
  }
};

}  // namespace OVFramework::Framework::Runtime
