#pragma once
// Moves a UI rectangle between two anchored positions.
#include "engine/base/Vector2.h"
#include "engine/tween/TweenComponent.h"

namespace engine {

class TweenAnchoredPosition : public TweenComponent {
 public:
  Vector2 from;
  Vector2 to;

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
