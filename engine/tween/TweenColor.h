#pragma once
// Tints the first colour target of the object (graphic, text, registered sprite).
#include "engine/base/Color.h"
#include "engine/tween/TweenComponent.h"

namespace engine {

class TweenColor : public TweenComponent {
 public:
  Color from = Color::white;
  Color to = Color::white;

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
