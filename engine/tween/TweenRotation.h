#pragma once
// Turns the object between two local Euler angles (lerped per axis, so 0 to 360 spins once).
#include "engine/base/Vector3.h"
#include "engine/tween/TweenComponent.h"

namespace engine {

class TweenRotation : public TweenBetween<Vector3> {
 protected:
  void Apply(float progress) override;
};

}  // namespace engine
