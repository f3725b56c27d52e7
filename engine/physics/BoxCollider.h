#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A box; centre and size in the object's local space (scaled with it).
class BoxCollider : public Collider {
 public:
  Kind GetKind() const override { return Kind::Box; }

  const Vector3& Center() const { return center; }
  void SetCenter(const Vector3& value);
  const Vector3& Size() const { return size; }
  void SetSize(const Vector3& value);

  template <class V>
  void Fields(V& v) {
    Collider::Fields(v);
    v("center", center);
    v("size", size);
  }

 private:
  Vector3 center = Vector3::zero;
  Vector3 size = Vector3::one;
};

}  // namespace engine
