/*
 * Keeps joint components in step with Bullet: a joint registers its proxy on waking, and a changed
 * property tears down the built constraint and marks the proxy dirty. BuildJoint then makes the
 * Bullet object once the bodies are in the simulation: an action for a spring, a cone-twist
 * constraint for a character joint, and a six-axis constraint for fixed and configurable joints.
 * Both anchors are worked out in world space and then stored relative to each body, so the pose at
 * build time becomes the joint's rest pose.
 */
#include "engine/physics/Joint.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Mathf.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/SpringJoint.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

using physics_detail::Internals;
using physics_detail::JointProxy;

Joint::Joint() = default;
Joint::~Joint() = default;

void Joint::Awake() {
  World* world = gameObject().GetWorld();
  if (!world) return;
  if (!proxy) proxy = std::make_unique<JointProxy>(*this);
  Internals::SimOf(Physics::Of(*world)).AddJoint(*proxy);
}

void Joint::OnDestroy() {
  if (proxy && proxy->sim) proxy->sim->RemoveJoint(*proxy);
}

// Nothing is rebuilt here, so several setters in a row cost one build. Before registration there
// is nothing to undo, and the new values are simply read at the first build.
void Joint::JointChanged() {
  if (!proxy || !proxy->sim) return;
  proxy->sim->DestroyJointConstraint(*proxy);
  proxy->dirty = true;
}

void Joint::SetConnectedBody(Rigidbody* value) {
  connectedBody = value;
  JointChanged();
}
void Joint::SetAnchor(const Vector3& value) {
  anchor = value;
  JointChanged();
}
void Joint::SetConnectedAnchor(const Vector3& value) {
  connectedAnchor = value;
  JointChanged();
}
void Joint::SetAutoConfigureConnectedAnchor(bool value) {
  autoConfigureConnectedAnchor = value;
  JointChanged();
}
void Joint::SetEnableCollision(bool value) {
  enableCollision = value;
  JointChanged();
}

namespace physics_detail {
namespace {

// The spring acts as impulses inside Bullet's step (forces added there would be cleared unused).
class SpringAction : public btActionInterface {
 public:
  // Each anchor is given in its own body's space; without b, localB is a fixed world point.
  SpringAction(const SpringJoint& joint, btRigidBody* a, btRigidBody* b, const btVector3& localA,
               const btVector3& localB)
      : joint(joint), a(a), b(b), localA(localA), localB(localB) {}

  void updateAction(btCollisionWorld*, btScalar dt) override {
    btVector3 pa = a->getWorldTransform() * localA;
    btVector3 pb = b ? b->getWorldTransform() * localB : localB;
    btVector3 d = pb - pa;
    btScalar dist = d.length();
    float lo = std::min(joint.MinDistance(), joint.MaxDistance()),
          hi = std::max(joint.MinDistance(), joint.MaxDistance());
    // Zero inside the allowed range, positive beyond it and negative when too near. With a range
    // of 1 to 3, a distance of 5 gives 2 and one of 0.5 gives -0.5.
    btScalar stretch = dist - std::clamp(dist, lo, hi);
    // Inside the range the damper rests too. The second test guards the division by dist, as
    // coinciding anchors have no direction.
    if (std::fabs(stretch) < 1e-6f || dist < 1e-6f) return;
    btVector3 n = d / dist;
    btVector3 ra = pa - a->getCenterOfMassPosition();
    btVector3 va = a->getVelocityInLocalPoint(ra);
    btVector3 vb(0, 0, 0), rb(0, 0, 0);
    if (b) {
      rb = pb - b->getCenterOfMassPosition();
      vb = b->getVelocityInLocalPoint(rb);
    }
    // Positive while the anchors move apart, so the damper then adds to the pull of a stretched
    // spring.
    btScalar closing = (vb - va).dot(n);
    btVector3 impulse = n * ((joint.Spring() * stretch + joint.Damper() * closing) * dt);
    if (!a->isStaticOrKinematicObject()) {
      a->applyImpulse(impulse, ra);
      // Bullet does not integrate a sleeping body, so it has to be woken for the impulse to show.
      a->activate();
    }
    if (b && !b->isStaticOrKinematicObject()) {
      b->applyImpulse(-impulse, rb);
      b->activate();
    }
  }
  void debugDraw(btIDebugDraw*) override {}

 private:
  // Held by reference, so the action must be removed before the joint is destroyed.
  const SpringJoint& joint;
  btRigidBody* a;
  btRigidBody* b;
  btVector3 localA, localB;
};

btVector3 PerpendicularTo(const btVector3& n) {
  btVector3 p, q;
  btPlaneSpace1(n, p, q);
  return p;
}

// Builds a right-handed frame with x along twist and y as the part of swing at right angles to it.
// Twist (1,0,0) with swing (1,1,0) gives y = (0,1,0) and z = (0,0,1).
btMatrix3x3 JointBasis(const Vector3& twist, const Vector3& swing) {
  btVector3 x = ToBt(twist.Normalized());
  if (x.length2() < 1e-12f) x = btVector3(1, 0, 0);
  btVector3 y = ToBt(swing) - x * x.dot(ToBt(swing));
  // Swing is zero or parallel to twist, which leaves no direction for y; any perpendicular will
  // do.
  if (y.length2() < 1e-12f) y = PerpendicularTo(x);
  y.normalize();
  btVector3 z = x.cross(y);
  // The constructor takes its values row by row, so this order puts the axes in the columns.
  return btMatrix3x3(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
}

}  // namespace

// The world holds plain pointers, so each object leaves it before being freed. The bodies are used
// here as well, so this must run while both still exist.
void Simulation::DestroyJointConstraint(JointProxy& j) {
  if (j.constraint) {
    dynamics->removeConstraint(j.constraint.get());
    j.constraint.reset();
  }
  if (j.action) {
    dynamics->removeAction(j.action.get());
    j.action.reset();
  }
  if (j.bodyA && j.bodyB) {
    j.bodyA->setIgnoreCollisionCheck(j.bodyB, false);
    j.bodyB->setIgnoreCollisionCheck(j.bodyA, false);
  }
  j.bodyA = j.bodyB = nullptr;
}

// The early returns leave dirty as it was, and with it any constraint already built.
void Simulation::BuildJoint(JointProxy& j) {
  Joint& joint = *j.owner;
  if (!joint.gameObject().ActiveInHierarchy()) return;
  Rigidbody* own = joint.GetComponent<Rigidbody>();
  if (!own) return;
  auto& pa = Internals::ProxyOf(*own);
  if (!pa || !pa->registered || !pa->body || !pa->inWorld) return;
  Rigidbody* other = joint.ConnectedBody();
  BodyProxy* pb = nullptr;
  if (other) {
    pb = Internals::ProxyOf(*other).get();
    // A connected body that is not registered is treated as absent, and the joint holds on to the
    // world instead.
    if (pb && !pb->registered) pb = nullptr;
    if (!pb || !pb->body || !pb->inWorld) {
      if (pb) return;  // not in the simulation yet: retry at the next sync
    }
  }
  DestroyJointConstraint(j);
  btRigidBody* a = pa->body.get();
  btRigidBody* b = pb ? pb->body.get() : nullptr;
  Vector3 worldAnchor = joint.transform().TransformPoint(joint.Anchor());
  Vector3 worldConnected = worldAnchor;
  // By default both anchors are the same world point, so the joint starts without strain.
  // Otherwise the connected anchor is read in the other body's space, or as a world point without
  // one.
  if (!joint.AutoConfigureConnectedAnchor())
    worldConnected =
        other ? other->transform().TransformPoint(joint.ConnectedAnchor()) : joint.ConnectedAnchor();
  j.bodyA = a;
  j.bodyB = b;
  if (auto* spring = dynamic_cast<SpringJoint*>(&joint)) {
    btVector3 localA = a->getWorldTransform().invXform(ToBt(worldAnchor));
    btVector3 localB = b ? b->getWorldTransform().invXform(ToBt(worldConnected)) : ToBt(worldConnected);
    j.action = std::make_unique<SpringAction>(*spring, a, b, localA, localB);
    dynamics->addAction(j.action.get());
    if (b && !joint.EnableCollision()) {
      a->setIgnoreCollisionCheck(b, true);
      b->setIgnoreCollisionCheck(a, true);
      // Drops the contact data already cached for this body's pairs, so contacts from before the
      // ignore flag do not linger.
      if (a->getBroadphaseHandle())
        broadphase->getOverlappingPairCache()->cleanProxyFromPairs(a->getBroadphaseHandle(),
                                                                   dispatcher.get());
    }
  } else if (auto* character = dynamic_cast<CharacterJoint*>(&joint)) {
    Quaternion rot = joint.transform().Rotation();
    btMatrix3x3 basis = JointBasis(rot * character->Axis(), rot * character->SwingAxis());
    float low = character->LowTwistLimit(), high = character->HighTwistLimit();
    if (low > high) std::swap(low, high);
    // Bullet's twist limit is symmetric: turn the first frame to the middle of [low, high].
    btMatrix3x3 twistCenter(btQuaternion(btVector3(1, 0, 0), (low + high) * 0.5f * Mathf::Deg2Rad));
    btTransform frameWorldA(basis * twistCenter, ToBt(worldAnchor));
    btTransform frameWorldB(basis, ToBt(worldConnected));
    btTransform frameA = a->getWorldTransform().inverse() * frameWorldA;
    // Without a connected body the joint holds on to the world.
    btRigidBody& other = b ? *b : btTypedConstraint::getFixedBody();
    auto cone = std::make_unique<btConeTwistConstraint>(*a, other, frameA,
                                                        other.getWorldTransform().inverse() * frameWorldB);
    // Bullet's first swing is about z and its second about y, hence Swing2Limit before
    // Swing1Limit. For twist limits of -20 and 70, the frame above is turned by 25 degrees and the
    // span is 45 to each side.
    cone->setLimit(std::max(character->Swing2Limit(), 0.0f) * Mathf::Deg2Rad,
                   std::max(character->Swing1Limit(), 0.0f) * Mathf::Deg2Rad,
                   (high - low) * 0.5f * Mathf::Deg2Rad);
    // The second argument turns off collision between the linked bodies, which only matters with a
    // real connected body.
    dynamics->addConstraint(cone.get(), b && !joint.EnableCollision());
    j.constraint = std::move(cone);
  } else if (dynamic_cast<FixedJoint*>(&joint) || dynamic_cast<ConfigurableJoint*>(&joint)) {
    auto* configurable = dynamic_cast<ConfigurableJoint*>(&joint);
    Quaternion rot = joint.transform().Rotation();
    btMatrix3x3 basis = configurable
                            ? JointBasis(rot * configurable->Axis(), rot * configurable->SecondaryAxis())
                            : btMatrix3x3(ToBt(rot));
    btTransform frameWorldA(basis, ToBt(worldAnchor));
    btTransform frameWorldB(basis, ToBt(worldConnected));
    btRigidBody& other = b ? *b : btTypedConstraint::getFixedBody();
    auto six = std::make_unique<btGeneric6DofSpring2Constraint>(
        *a, other, a->getWorldTransform().inverse() * frameWorldA,
        other.getWorldTransform().inverse() * frameWorldB);
    // Bullet's convention per axis: lower == upper locks, lower > upper frees, else limits.
    auto range = [](ConfigurableJointMotion m, float lo, float hi, btScalar& outLo, btScalar& outHi) {
      if (m == ConfigurableJointMotion::Locked) outLo = outHi = 0;
      if (m == ConfigurableJointMotion::Free) outLo = 1, outHi = -1;
      // Limits given in the wrong order are swapped, as lower above upper would free the axis.
      // Equal ends, such as the default zeros, lock it just as Locked does.
      if (m == ConfigurableJointMotion::Limited) outLo = std::min(lo, hi), outHi = std::max(lo, hi);
    };
    btVector3 linLo, linHi, angLo, angHi;
    if (!configurable) {
      // All six ranges are zero, which locks every axis of a fixed joint.
      linLo = linHi = angLo = angHi = btVector3(0, 0, 0);
    } else {
      const float l = std::max(configurable->LinearLimit(), 0.0f);
      range(configurable->XMotion(), -l, l, linLo[0], linHi[0]);
      range(configurable->YMotion(), -l, l, linLo[1], linHi[1]);
      range(configurable->ZMotion(), -l, l, linLo[2], linHi[2]);
      const float d = Mathf::Deg2Rad;
      // The angles are measured as Euler angles, which become ambiguous when the middle one
      // reaches 90 degrees, so y stops short of it.
      const float y = std::min(std::abs(configurable->AngularYLimit()), 85.0f) * d;
      const float z = std::abs(configurable->AngularZLimit()) * d;
      range(configurable->AngularXMotion(), configurable->LowAngularXLimit() * d,
            configurable->HighAngularXLimit() * d, angLo[0], angHi[0]);
      range(configurable->AngularYMotion(), -y, y, angLo[1], angHi[1]);
      range(configurable->AngularZMotion(), -z, z, angLo[2], angHi[2]);
    }
    six->setLinearLowerLimit(linLo);
    six->setLinearUpperLimit(linHi);
    six->setAngularLowerLimit(angLo);
    six->setAngularUpperLimit(angHi);
    dynamics->addConstraint(six.get(), b && !joint.EnableCollision());
    j.constraint = std::move(six);
  }
  j.dirty = false;
}

}  // namespace physics_detail

}  // namespace engine
