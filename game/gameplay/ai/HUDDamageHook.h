#pragma once
// Floating damage numbers are drawn by the HUD, which the gameplay may not include. The HUD sets
// the hook while it is up and clears it when it goes; unset, Show does nothing.
#include <functional>

#include "engine/base/Vector3.h"

namespace engine {
class Transform;
}

namespace SoldierAI {

class HUDDamageHook {
 public:
  // (damage shown, the transform hit, the world point hit, the zone's multiplier)
  using ShowFn = std::function<void(int, engine::Transform*, const engine::Vector3&, float)>;

  static void Set(ShowFn fn) { Slot() = std::move(fn); }
  static void Clear() { Slot() = nullptr; }
  static void Show(int damage, engine::Transform* hit, const engine::Vector3& point, float multiplier) {
    if (auto& fn = Slot()) fn(damage, hit, point, multiplier);
  }

 private:
  static ShowFn& Slot() {
    static ShowFn fn;
    return fn;
  }
};

}  // namespace SoldierAI
