/*
 * Keeps a body's settings and velocities in plain fields and mirrors them into a Bullet body
 * reached through the proxy. Awake registers the proxy with its world's simulation and OnDestroy
 * takes it out. In between, setters store the value and pass it on where the live body needs it,
 * while getters read Bullet and fall back to the fields or the transform when no live body exists.
 * Forces go through Synced, so pending collider changes are applied before the push.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>

#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

using physics_detail::BodyProxy;
using physics_detail::FromBt;
using physics_detail::Internals;
using physics_detail::ToBt;

namespace {
// Null means "not simulated" to the callers, which then work on the stored values instead.
btRigidBody* Live(const std::unique_ptr<BodyProxy>& proxy) {
  return proxy && proxy->registered && proxy->body ? proxy->body.get() : nullptr;
}
// Makes sure pending collider and pose changes reached the body before it is pushed.
btRigidBody* Synced(const std::unique_ptr<BodyProxy>& proxy) {
  // Unlike in Live, a missing body does not end the call here: it triggers a Sync, and Live then
  // checks again whether there is one.
  if (!proxy || !proxy->registered || !proxy->sim) return nullptr;
  if (!proxy->body || proxy->compoundDirty) proxy->sim->Sync(false);
  return Live(proxy);
}
}  // namespace

Rigidbody::Rigidbody() = default;
Rigidbody::~Rigidbody() = default;

void Rigidbody::Awake() {
  World* world = gameObject().GetWorld();
  if (!world) return;
  // A proxy left from an earlier registration is reused, not replaced.
  if (!proxy) proxy = std::make_unique<BodyProxy>(*this);
  Internals::SimOf(Physics::Of(*world)).AddBody(*proxy);
}

void Rigidbody::OnDestroy() {
  if (!proxy || !proxy->sim) return;
  // The velocities must be copied before removal, because afterwards the getters return the
  // fields.
  if (auto* b = Live(proxy)) {
    velocity = FromBt(b->getLinearVelocity());
    angularVelocity = FromBt(b->getAngularVelocity());
  }
  proxy->sim->RemoveBody(*proxy);
}

void Rigidbody::SetMass(float value) {
  mass = value;
  // Bullet's mass is left alone here; the flag makes the next Synced call run a Sync before it
  // pushes the body.
  if (proxy && proxy->sim && proxy->body) proxy->compoundDirty = true;  // masses of the parts change
}

void Rigidbody::SetDrag(float value) {
  drag = value;
  if (proxy && proxy->sim) proxy->sim->ApplyBodySettings(*proxy);
}

void Rigidbody::SetAngularDrag(float value) {
  angularDrag = value;
  if (proxy && proxy->sim) proxy->sim->ApplyBodySettings(*proxy);
}

void Rigidbody::SetUseGravity(bool value) {
  useGravity = value;
  if (auto* b = Live(proxy)) {
    proxy->sim->ApplyBodySettings(*proxy);
    // Bullet does not integrate a sleeping body, so without waking it the gravity change would
    // show no effect.
    b->activate(true);
  }
}

void Rigidbody::SetIsKinematic(bool value) {
  if (value == isKinematic) return;
  isKinematic = value;
  if (!Live(proxy)) return;
  auto& sim = *proxy->sim;
  // The flag is switched with the body out of the world, and wasIn keeps a body that was not in it
  // from being added.
  bool wasIn = proxy->inWorld;
  sim.RemoveBodyFromWorld(*proxy);
  sim.ApplyBodySettings(*proxy);
  if (wasIn) sim.AddBodyToWorld(*proxy);
  // Colliders that follow bodies change between moving and resting; contacts are re-evaluated.
  proxy->hasTarget = false;
}

// Negative limits become 0, at which SetAngularVelocity reduces every spin to zero. The current
// spin is not touched here.
void Rigidbody::SetMaxAngularVelocity(float value) { maxAngularVelocity = std::max(0.0f, value); }

Vector3 Rigidbody::Velocity() const {
  if (auto* b = Live(proxy)) return FromBt(b->getLinearVelocity());
  return velocity;
}

void Rigidbody::SetConstraints(RigidbodyConstraints value) {
  constraints = static_cast<int>(value);
  if (auto* b = Live(proxy)) {
    proxy->sim->ApplyBodySettings(*proxy);
    b->activate(true);
  }
}

void Rigidbody::SetFreezeRotation(bool value) {
  const int rotation = static_cast<int>(RigidbodyConstraints::FreezeRotation);
  // Only the rotation bits change: with FreezePositionY (4) set, true gives 4 | 112 = 116 and
  // false brings it back to 4.
  SetConstraints(static_cast<RigidbodyConstraints>(value ? constraints | rotation : constraints & ~rotation));
}

void Rigidbody::SetCollisionDetectionMode(engine::CollisionDetectionMode value) {
  collisionDetectionMode = value;
  if (Live(proxy)) proxy->sim->ApplyBodySettings(*proxy);
}

void Rigidbody::SetVelocity(const Vector3& value) {
  velocity = value;
  if (auto* b = Live(proxy); b && !isKinematic) {
    // Bullet integrates a set velocity as it is: frozen axes are cleared here.
    b->setLinearVelocity(ToBt(value) * b->getLinearFactor());
    // Setting a velocity does not wake a Bullet body by itself.
    b->activate(true);
  }
}

Vector3 Rigidbody::AngularVelocity() const {
  if (auto* b = Live(proxy)) return FromBt(b->getAngularVelocity());
  return angularVelocity;
}

void Rigidbody::SetAngularVelocity(const Vector3& value) {
  // Clamps the length and keeps the axis: with a limit of 7, (0, 10, 0) becomes (0, 7, 0).
  Vector3 v = value.Magnitude() > maxAngularVelocity ? value.Normalized() * maxAngularVelocity : value;
  angularVelocity = v;
  if (auto* b = Live(proxy); b && !isKinematic) {
    b->setAngularVelocity(ToBt(v) * b->getAngularFactor());
    b->activate(true);
  }
}

Vector3 Rigidbody::Position() const {
  // The body's transform is the object's pose times offset, so multiplying by the inverse gives
  // the object's pose back.
  if (auto* b = Live(proxy)) return FromBt((b->getWorldTransform() * proxy->offset.inverse()).getOrigin());
  return transform().Position();
}

Quaternion Rigidbody::Rotation() const {
  if (auto* b = Live(proxy)) return FromBt((b->getWorldTransform() * proxy->offset.inverse()).getRotation());
  return transform().Rotation();
}

Vector3 Rigidbody::WorldCenterOfMass() const {
  // Uses Synced because pending collider changes can move the centre of mass; without a body the
  // object's origin stands in.
  if (auto* b = Synced(proxy)) return FromBt(b->getCenterOfMassPosition());
  return transform().Position();
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  auto* b = Synced(proxy);
  if (!b) {
    // Without a body only the instantaneous modes can be kept, as a change of the stored velocity:
    // an impulse of 10 on mass 2 adds 5. The mass test avoids a division by zero.
    if (mode == ForceMode::VelocityChange) velocity += force;
    if (mode == ForceMode::Impulse && mass > 0) velocity += force / mass;
    return;
  }
  if (isKinematic) return;
  btVector3 f = ToBt(force);
  switch (mode) {
    case ForceMode::Force:
      b->applyCentralForce(f);
      break;
    case ForceMode::Acceleration:
      // Bullet divides a force by the mass when it integrates, so multiplying by it first cancels
      // the mass out.
      b->applyCentralForce(f * std::max(mass, 1e-7f));
      break;
    case ForceMode::Impulse:
      b->applyCentralImpulse(f);
      break;
    case ForceMode::VelocityChange:
      b->setLinearVelocity(b->getLinearVelocity() + f);
      break;
  }
  b->activate(true);
}

void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) {
  AddForce(transform().TransformDirection(force), mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
  auto* b = Synced(proxy);
  if (!b) {
    // With no body there is no lever arm, so only the linear part is kept.
    AddForce(force, mode);
    return;
  }
  if (isKinematic) return;
  // Bullet wants the point of application relative to the centre of mass, in world axes.
  btVector3 f = ToBt(force), rel = ToBt(position) - b->getCenterOfMassPosition();
  switch (mode) {
    case ForceMode::Force:
      b->applyForce(f, rel);
      break;
    case ForceMode::Acceleration:
      b->applyForce(f * std::max(mass, 1e-7f), rel);
      break;
    case ForceMode::Impulse:
      b->applyImpulse(f, rel);
      break;
    case ForceMode::VelocityChange:
      // An impulse of mass times f changes the centre's velocity by f and still adds the spin from
      // the lever arm.
      b->applyImpulse(f * std::max(mass, 1e-7f), rel);
      break;
  }
  b->activate(true);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
  auto* b = Synced(proxy);
  if (!b || isKinematic) return;
  btVector3 t = ToBt(torque);
  // Inertia-free modes scale by the world inertia tensor.
  btMatrix3x3 inertia = b->getInvInertiaTensorWorld();
  bool invertible = std::fabs(inertia.determinant()) > 1e-12f;
  if (invertible) inertia = inertia.inverse();
  switch (mode) {
    case ForceMode::Force:
      b->applyTorque(t);
      break;
    case ForceMode::Acceleration:
      // The inverse inertia applied during integration cancels this factor, which leaves t as the
      // angular acceleration.
      if (invertible) b->applyTorque(inertia * t);
      break;
    case ForceMode::Impulse:
      b->applyTorqueImpulse(t);
      break;
    case ForceMode::VelocityChange:
      b->setAngularVelocity(b->getAngularVelocity() + t);
      break;
  }
  b->activate(true);
}

void Rigidbody::AddExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier,
                                  ForceMode mode) {
  Vector3 center = WorldCenterOfMass();
  // Distance to the nearest point of the body's colliders (its centre when it has none).
  float distance = (center - position).Magnitude();
  if (proxy)
    for (auto* c : proxy->children)
      distance = std::min(distance, (c->owner->ClosestPoint(position) - position).Magnitude());
  if (radius > 0 && distance > radius) return;
  // With force 100, radius 10 and distance 4 the falloff is 0.6, so the push is 60.
  float falloff = radius > 0 ? 1.0f - distance / radius : 1.0f;
  // Only the direction uses the lowered point; the distance above was measured from the real one.
  Vector3 from = position - Vector3::up * upwardsModifier;
  Vector3 dir = (center - from).Normalized();
  // The centre lies on the lowered point, so no direction exists and up is chosen.
  if (dir == Vector3::zero) dir = Vector3::up;
  AddForce(dir * (force * falloff), mode);
}

bool Rigidbody::IsSleeping() const {
  auto* b = Live(proxy);
  // Kinematic and unsimulated bodies report false.
  return b && !isKinematic && !b->isActive();
}

void Rigidbody::Sleep() {
  if (auto* b = Live(proxy); b && !isKinematic) {
    // Velocities are cleared first, otherwise the body would resume its old motion on waking.
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    b->setActivationState(ISLAND_SLEEPING);
  }
}

void Rigidbody::WakeUp() {
  if (auto* b = Live(proxy); b && !isKinematic) b->activate(true);
}

void Rigidbody::MovePosition(const Vector3& position) {
  if (isKinematic && Live(proxy)) {
    // A target is a whole pose, so the first call fills in the current rotation. If MoveRotation
    // already set a target, its rotation is kept.
    if (!proxy->hasTarget) proxy->targetRotation = transform().Rotation();
    proxy->targetPosition = position;
    proxy->hasTarget = true;
    return;
  }
  transform().SetPosition(position);
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
  if (isKinematic && Live(proxy)) {
    // Mirrors MovePosition: the position is filled in only when no target is pending, so the two
    // calls combine in either order.
    if (!proxy->hasTarget) proxy->targetPosition = transform().Position();
    proxy->targetRotation = rotation.Normalized();
    proxy->hasTarget = true;
    return;
  }
  transform().SetRotation(rotation);
}

}  // namespace engine
