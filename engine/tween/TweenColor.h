#pragma once
// Tints the first colour target of the object (graphic, text, registered sprite).
#include "engine/base/Color.h"
#include "engine/tween/TweenComponent.h"

namespace engine {

class TweenColor : public TweenBetween<Color> {
 public:
  TweenColor() : TweenBetween(Color::white) {}

 protected:
  void Apply(float progress) override;
};

}  // namespace engine
