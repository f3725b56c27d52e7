#pragma once
// Clips the children to the object's rectangle (its screen bounds), without a graphic.
#include "engine/scene/Behaviour.h"

namespace engine {

class RectMask2D : public Behaviour {
 public:
  template <class V>
  void Fields(V&) {}
};

}  // namespace engine
