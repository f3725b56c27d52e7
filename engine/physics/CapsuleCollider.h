#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A capsule along a local axis (0 = x, 1 = y, 2 = z). Height is end to end, caps included; it is
// never less than twice the radius.
class CapsuleCollider : public Collider {
 public:
  Kind GetKind() const override { return Kind::Capsule; }

  const Vector3& Center() const { return center; }
  void SetCenter(const Vector3& value);
  float Radius() const { return radius; }
  void SetRadius(float value);
  float Height() const { return height; }
  void SetHeight(float value);
  int Direction() const { return direction; }
  void SetDirection(int axis);

  template <class V>
  void Fields(V& v) {
    Collider::Fields(v);
    v("center", center);
    v("radius", radius);
    v("height", height);
    v("direction", direction);
  }

 private:
  Vector3 center = Vector3::zero;
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;
};

}  // namespace engine
