#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A sphere; the radius is scaled by the largest axis of the object's scale.
class SphereCollider : public Collider {
 public:
  Kind GetKind() const override { return Kind::Sphere; }

  const Vector3& Center() const { return center; }
  void SetCenter(const Vector3& value);
  float Radius() const { return radius; }
  void SetRadius(float value);

  template <class V>
  void Fields(V& v) {
    Collider::Fields(v);
    v("center", center);
    v("radius", radius);
  }

 private:
  Vector3 center = Vector3::zero;
  float radius = 0.5f;
};

}  // namespace engine
