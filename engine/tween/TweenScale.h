#pragma once
// Scales the object between two local scales.
#include "engine/base/Vector3.h"
#include "engine/tween/TweenComponent.h"

namespace engine {

class TweenScale : public TweenComponent {
 public:
  Vector3 from = Vector3::one;
  Vector3 to = Vector3::one;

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
