#pragma once
// Scales the object between two local scales.
#include "engine/base/Vector3.h"
#include "engine/tween/TweenComponent.h"

namespace engine {

class TweenScale : public TweenBetween<Vector3> {
 public:
  TweenScale() : TweenBetween(Vector3::one) {}

 protected:
  void Apply(float progress) override;
};

}  // namespace engine
