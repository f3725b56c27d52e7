#pragma once
// Camera shakes of the weapons: a shake whose target is None does nothing.
#include "game/gameplay/player/ShakeCamera.h"

namespace Ferrox::Runtime {

class WeaponShake {
 public:
  static void Add(const ShakeCamera::ShakeProperties& properties) {
    if (properties.target == ShakeTarget::None) return;
    if (auto* shake = ShakeCamera::Instance()) shake->AddShakeEvent(properties);
  }
};

}  // namespace Ferrox::Runtime
