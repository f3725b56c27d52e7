#pragma once
// Base of every collider: a shape on a game object, solid or a trigger. Its size follows the
// object's scale. A collider takes part in the simulation while it is enabled and its object is
// active in a scene; a Rigidbody on the object or a parent makes it move.
#include <cstdint>
#include <memory>

#include "engine/base/Bounds.h"
#include "engine/base/Ray.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class PhysicMaterial;
class Rigidbody;
struct RaycastHit;
class PhysicsWorld;

namespace physics_detail {
struct ColliderProxy;
struct Internals;
}  // namespace physics_detail

class Collider : public Behaviour {
 public:
  enum class Kind { Box, Sphere, Capsule, Mesh, Terrain, Controller };

  ~Collider() override;

  virtual Kind GetKind() const = 0;

  bool IsTrigger() const { return isTrigger; }
  void SetIsTrigger(bool value);
  // Shared by reference; null means the default material (friction 0.6, no bounce).
  PhysicMaterial* SharedMaterial() const { return material; }
  void SetSharedMaterial(PhysicMaterial* value);

  // The rigidbody on this object or the nearest parent, if any.
  Rigidbody* AttachedRigidbody() const;

  // World-space box around the shape.
  engine::Bounds Bounds() const;
  // The point on or in the shape nearest to `point` (the point itself when inside).
  Vector3 ClosestPoint(const Vector3& point) const;
  // This collider only, ignoring layers and the trigger flag. Starting inside is no hit.
  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

  template <class V>
  void Fields(V& v) {
    v("isTrigger", isTrigger);
    v("material", material);
  }

 protected:
  Collider();
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  // Subclasses call this when a size or shape field changes.
  void ShapeChanged();

 private:
  friend struct physics_detail::Internals;
  bool isTrigger = false;
  PhysicMaterial* material = nullptr;
  std::unique_ptr<physics_detail::ColliderProxy> proxy;
};

}  // namespace engine
