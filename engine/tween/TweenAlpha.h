#pragma once
// Fades the object: its canvas group if it has one, else the alpha of its first colour target.
#include "engine/tween/TweenComponent.h"

namespace engine {

class TweenAlpha : public TweenComponent {
 public:
  float from = 1;
  float to = 1;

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
