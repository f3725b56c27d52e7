#pragma once
// Moves the object between two positions, local (default) or world.
#include "engine/base/Vector3.h"
#include "engine/tween/TweenComponent.h"

namespace engine {

class TweenPosition : public TweenComponent {
 public:
  Vector3 from;
  Vector3 to;
  bool worldSpace = false;

  template <class V>
  void Fields(V& v) {
    TweenComponent::Fields(v);
    v("from", from);
    v("to", to);
    v("worldSpace", worldSpace);
  }

 protected:
  void Apply(float progress) override;
};

}  // namespace engine
