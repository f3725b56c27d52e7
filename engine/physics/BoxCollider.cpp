/*
 * Stores the new centre or size first, then reports it through ShapeChanged.
 */
#include "engine/physics/BoxCollider.h"

namespace engine {

void BoxCollider::SetCenter(const Vector3& value) {
  center = value;
  ShapeChanged();
}

void BoxCollider::SetSize(const Vector3& value) {
  size = value;
  ShapeChanged();
}

}  // namespace engine
