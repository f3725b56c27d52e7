#pragma once
#include "engine/physics/Joint.h"

namespace engine {

// Holds the body where it is relative to the connected body (or to the world without one): no
// relative motion or turn on any axis. Welds a weapon to a hand, a crate lid to its crate.
class FixedJoint : public Joint {
 public:
  template <class V>
  void Fields(V& v) {
    Joint::Fields(v);
  }
};

}  // namespace engine
