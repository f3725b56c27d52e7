#pragma once
#include "engine/base/Vector3.h"

namespace engine {

class CharacterController;
class Collider;
class GameObject;
class Rigidbody;
class Transform;

// A surface a CharacterController touched while moving.
class ControllerColliderHit {
 public:
  CharacterController* controller = nullptr;
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;
  GameObject* gameObject = nullptr;
  Transform* transform = nullptr;
  Vector3 point;
  Vector3 normal;
  Vector3 moveDirection;  // unit direction of the pass that hit
  float moveLength = 0;   // how far that pass went before the hit
};

}  // namespace engine
