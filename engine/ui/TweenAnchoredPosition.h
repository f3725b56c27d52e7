#pragma once
// Moves a UI rectangle between two anchored positions.
#include "engine/base/Vector2.h"
#include "engine/tween/TweenComponent.h"

namespace engine {

class TweenAnchoredPosition : public TweenBetween<Vector2> {
 protected:
  void Apply(float progress) override;
};

}  // namespace engine
