#pragma once
// Moves the object between two positions, local (default) or world.
#include "engine/base/Vector3.h"
#include "engine/tween/TweenComponent.h"

namespace engine {

class TweenPosition : public TweenBetween<Vector3> {
 public:
  bool worldSpace = false;

  template <class V>
  void Fields(V& v) {
    TweenBetween::Fields(v);
    v("worldSpace", worldSpace);
  }

 protected:
  void Apply(float progress) override;
};

}  // namespace engine
