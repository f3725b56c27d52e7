#pragma once
// Turns the object between two local Euler angles (lerped per axis, so 0 to 360 spins once).
#include "engine/base/Vector3.h"
#include "engine/tween/TweenComponent.h"

namespace engine {

class TweenRotation : public TweenComponent {
 public:
  Vector3 from;
  Vector3 to;

  template <class V>
  void Fields(V& v) {
    TweenComponent::Fields(v);
    v("from", from);
    v("to", to);
  }

 protected:
  void Apply(float progress) override;
};

}  // namespace engine
