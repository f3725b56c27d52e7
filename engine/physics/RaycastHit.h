#pragma once
#include "engine/base/Vector3.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

// Result of a ray or shape cast. Pointers are valid until objects are destroyed (end of frame).
struct RaycastHit {
  Vector3 point;
  Vector3 normal;
  float distance = 0;
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // the collider's attached rigidbody, if any
  Transform* transform = nullptr;  // the rigidbody's transform, else the collider's
};

}  // namespace engine
