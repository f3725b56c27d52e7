/*
 * Links a collider component to the physics simulation through a ColliderProxy, made at the first
 * enable or the first geometric query, whichever comes first. Enabling registers the proxy with
 * the world's simulation, and disabling or destroying takes it out. Shape and trigger changes only
 * set flags on the proxy, leaving the work for later. Bounds, ClosestPoint and Raycast go through
 * Refresh first, so they also answer for a collider that was never enabled.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

using physics_detail::ColliderProxy;
using physics_detail::Internals;

namespace {
// Brings the collider's shape and pose up to date for a query on it alone.
ColliderProxy& Refresh(Collider& c, std::unique_ptr<ColliderProxy>& proxy) {
  if (!proxy) proxy = std::make_unique<ColliderProxy>(c);
  if (proxy->sim) proxy->sim->Sync(false);
  // UpdateGeometry stands first in the condition because its side effect, a fresh geometry and
  // frame, is needed even when shapeDirty alone would force the rebuild.
  if (!proxy->placed && (physics_detail::UpdateGeometry(*proxy) || proxy->shapeDirty))
    physics_detail::BuildShape(*proxy);
  return *proxy;
}
}  // namespace

Collider::Collider() = default;
Collider::~Collider() = default;

void Collider::OnEnable() {
  World* world = gameObject().GetWorld();
  if (!world) return;
  if (!proxy) proxy = std::make_unique<ColliderProxy>(*this);
  Internals::SimOf(Physics::Of(*world)).AddCollider(*proxy);
}

void Collider::OnDisable() {
  if (proxy && proxy->sim) proxy->sim->RemoveCollider(*proxy);
}

void Collider::OnDestroy() { OnDisable(); }

void Collider::ShapeChanged() {
  if (!proxy) return;
  proxy->shapeDirty = true;
  proxy->placementDirty = true;
  if (proxy->sim) proxy->sim->movableStale = true;
}

void Collider::SetIsTrigger(bool value) {
  // A controller never becomes a trigger; the request is dropped.
  if (GetKind() == Kind::Controller || value == isTrigger) return;
  isTrigger = value;
  if (!proxy) return;
  proxy->placementDirty = true;
  if (proxy->sim) proxy->sim->movableStale = true;
}

void Collider::SetSharedMaterial(PhysicMaterial* value) { material = value; }

Rigidbody* Collider::AttachedRigidbody() const { return physics_detail::FindBody(*this); }

engine::Bounds Collider::Bounds() const {
  auto& p = Refresh(const_cast<Collider&>(*this), const_cast<Collider*>(this)->proxy);
  // Without a shape, as for a mesh with no usable triangle, the box shrinks to a point at the
  // collider's centre.
  if (!p.shape) return {p.geometry.center, Vector3::zero};
  btVector3 lo, hi;
  p.shape->getAabb(p.frame, lo, hi);
  return engine::Bounds::FromMinMax(physics_detail::FromBt(lo), physics_detail::FromBt(hi));
}

Vector3 Collider::ClosestPoint(const Vector3& point) const {
  auto& p = Refresh(const_cast<Collider&>(*this), const_cast<Collider*>(this)->proxy);
  return physics_detail::ClosestPointOn(p, point);
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
  auto& p = Refresh(const_cast<Collider&>(*this), const_cast<Collider*>(this)->proxy);
  float distance;
  Vector3 normal;
  Vector3 dir = ray.direction.Normalized();
  if (dir == Vector3::zero || !physics_detail::RayCollider(p, ray.origin, dir, maxDistance, distance, normal))
    return false;
  hit.point = ray.origin + dir * distance;
  hit.normal = normal;
  hit.distance = distance;
  hit.collider = const_cast<Collider*>(this);
  hit.rigidbody = AttachedRigidbody();
  // A collider that belongs to a body reports the body's transform, not its own.
  hit.transform = hit.rigidbody ? &hit.rigidbody->transform() : &transform();
  return true;
}

}  // namespace engine
