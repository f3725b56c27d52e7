/*
 * Each setter stores its value as given, then calls ShapeChanged, which therefore finds it in
 * place.
 */
#include "engine/physics/CapsuleCollider.h"

namespace engine {

void CapsuleCollider::SetCenter(const Vector3& value) {
  center = value;
  ShapeChanged();
}

void CapsuleCollider::SetRadius(float value) {
  radius = value;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float value) {
  height = value;
  ShapeChanged();
}

// The axis index is expected to be 0, 1 or 2.
void CapsuleCollider::SetDirection(int axis) {
  direction = axis;
  ShapeChanged();
}

}  // namespace engine
