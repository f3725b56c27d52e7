#pragma once
#include <vector>

#include "engine/base/Vector3.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
  Vector3 point;
  Vector3 normal;        // from the other collider towards this one
  float separation = 0;  // negative when penetrating
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

// What one side of a collision is told about the other. Valid during the callback only.
struct Collision {
  Collider* collider = nullptr;    // the other collider
  Rigidbody* rigidbody = nullptr;  // its attached rigidbody, if any
  GameObject* gameObject = nullptr;
  Transform* transform = nullptr;
  std::vector<ContactPoint> contacts;
  // This body's velocity minus the other's, at the start of the step's contact (m/s).
  Vector3 relativeVelocity;
  // Total impulse the solver applied to this side during the step (N·s).
  Vector3 impulse;
};

}  // namespace engine
