#pragma once
// Fades the object: its canvas group if it has one, else the alpha of its first colour target.
#include "engine/tween/TweenComponent.h"

namespace engine {

class TweenAlpha : public TweenBetween<float> {
 public:
  TweenAlpha() : TweenBetween(1) {}

 protected:
  void Apply(float progress) override;
};

}  // namespace engine
