// Collide-and-slide on Bullet's convex sweeps, in three passes like a walking character: up (the
// upward motion plus the step offset), sideways (sliding along what it meets), then down (the
// downward motion plus the step taken). A step that ends on a surface steeper than the slope
// limit is taken back and the move redone without it, so steps never climb steep slopes.
#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/base/Log.h"
#include "engine/base/Mathf.h"
#include "engine/physics/ControllerColliderHit.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

namespace physics_detail {
bool SweepCapsule(Simulation& sim, float radius, float halfSegment, const Vector3& from, const Vector3& dir,
                  float distance, const std::function<bool(const Collider&)>& accept, RaycastHit& hit);

namespace {

struct MoveState {
  Simulation& sim;
  CharacterController& controller;
  float radius, halfSegment, skin, cosLimit, stepOffset;
  std::function<bool(const Collider&)> accept;
  Vector3 center;
  CollisionFlags flags = CollisionFlags::None;
  std::vector<ControllerColliderHit> hits;
};

struct Pass {
  float moved = 0;
  bool hit = false;
  RaycastHit h;
};

Pass SweepMove(MoveState& s, const Vector3& dir, float distance) {
  Pass p;
  if (distance <= 0) return p;
  // Sweep one skin further than asked and stop one skin short of what is hit.
  if (!SweepCapsule(s.sim, s.radius, s.halfSegment, s.center, dir, distance + s.skin, s.accept, p.h)) {
    s.center += dir * distance;
    p.moved = distance;
    return p;
  }
  p.hit = true;
  p.moved = std::clamp(p.h.distance - s.skin, 0.0f, distance);
  s.center += dir * p.moved;
  return p;
}

void Record(MoveState& s, const Pass& p, const Vector3& dir) {
  ControllerColliderHit hit;
  hit.controller = &s.controller;
  hit.collider = p.h.collider;
  hit.rigidbody = p.h.rigidbody;
  hit.gameObject = &p.h.collider->gameObject();
  hit.transform = p.h.transform;
  hit.point = p.h.point;
  hit.normal = p.h.normal;
  hit.moveDirection = dir;
  hit.moveLength = p.moved;
  s.hits.push_back(hit);
}

// The normal of the face under a contact: sweeps report the contact normal, which on an edge
// leans towards the capsule; a short ray just past the contact finds the face itself.
Vector3 SurfaceNormal(const MoveState& s, const RaycastHit& hit) {
  Vector3 out{hit.point.x - s.center.x, 0, hit.point.z - s.center.z};
  Vector3 probe = hit.point + out.Normalized() * 0.02f + Vector3::up * 0.05f;
  RaycastHit face;
  if (hit.collider->Raycast(Ray(probe, Vector3::down), face, 0.1f)) return face.normal;
  return hit.normal;
}

// Runs the three passes; false when a step landed on a steep surface.
bool Passes(MoveState& s, const Vector3& motion, float step) {
  Vector3 side{motion.x, 0, motion.z};
  float up = std::max(motion.y, 0.0f), down = std::max(-motion.y, 0.0f);
  float feet = s.center.y - s.halfSegment - s.radius;
  float stepTaken = 0;
  if (up + step > 0) {
    Pass p = SweepMove(s, Vector3::up, up + step);
    if (p.hit) {
      Record(s, p, Vector3::up);
      if (up > 0 && p.moved < up) s.flags |= CollisionFlags::Above;
    }
    stepTaken = std::max(0.0f, p.moved - up);
  }
  Vector3 remaining = side;
  for (int i = 0; i < 4; ++i) {
    float length = remaining.Magnitude();
    if (length < 1e-6f) break;
    Vector3 dir = remaining / length;
    Pass p = SweepMove(s, dir, length);
    if (!p.hit) break;
    Record(s, p, dir);
    Vector3 n = p.h.normal;
    Vector3 rest = dir * (length - p.moved);
    // Walkable only if gentle enough and touched no higher than a step above the feet.
    bool walkable = n.y >= s.cosLimit && p.h.point.y <= feet + step + 1e-3f;
    if (walkable) {
      remaining = Vector3::ProjectOnPlane(rest, n);
    } else {
      s.flags |= CollisionFlags::Sides;
      Vector3 flat = Vector3{n.x, 0, n.z}.Normalized();
      remaining =
          flat == Vector3::zero ? Vector3::ProjectOnPlane(rest, n) : Vector3::ProjectOnPlane(rest, flat);
      remaining.y = std::min(remaining.y, 0.0f);
    }
    if (Vector3::Dot(remaining, side) <= 0) break;
  }
  float downTotal = down + stepTaken;
  if (downTotal <= 0) return true;
  Pass p = SweepMove(s, Vector3::down, downTotal);
  if (!p.hit) return true;
  // An edge counts as ground when its face is walkable and it is no higher than a step above where
  // the feet started.
  bool onEdge = p.h.point.y - feet <= s.stepOffset + s.skin && SurfaceNormal(s, p.h).y >= s.cosLimit;
  if (p.h.normal.y >= s.cosLimit || onEdge) {
    Record(s, p, Vector3::down);
    s.flags |= CollisionFlags::Below;
    return true;
  }
  if (stepTaken > 0) return false;
  Record(s, p, Vector3::down);
  s.flags |= CollisionFlags::Sides;
  // Too steep to stand on: what is left of the fall slides down the surface.
  Vector3 slide = Vector3::ProjectOnPlane(Vector3::down * (downTotal - p.moved), p.h.normal);
  for (int i = 0; i < 3; ++i) {
    float length = slide.Magnitude();
    if (length < 1e-6f) break;
    Vector3 dir = slide / length;
    Pass q = SweepMove(s, dir, length);
    if (!q.hit) break;
    Record(s, q, dir);
    if (q.h.normal.y >= s.cosLimit) {
      s.flags |= CollisionFlags::Below;
      break;
    }
    slide = Vector3::ProjectOnPlane(dir * (length - q.moved), q.h.normal);
  }
  return true;
}

struct Penetration : btCollisionWorld::ContactResultCallback {
  const btCollisionObject* self;
  const std::function<bool(const Collider&)>& accept;
  btVector3 push{0, 0, 0};
  btScalar deepest = 0;
  Penetration(const btCollisionObject* self, const std::function<bool(const Collider&)>& accept)
      : self(self), accept(accept) {}
  // Bodies do not push the controller: only what rests (static or kinematic) pushes it out.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* tag =
        static_cast<ObjectTag*>(static_cast<btCollisionObject*>(proxy->m_clientObject)->getUserPointer());
    return tag && !(tag->body && !tag->body->owner->IsKinematic());
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    bool selfFirst = w0->getCollisionObject() == self;
    const btCollisionObject* other = selfFirst ? w1->getCollisionObject() : w0->getCollisionObject();
    Collider* c = ColliderOf(other, selfFirst ? index1 : index0);
    if (!c || !accept(*c) || cp.getDistance() >= 0) return 0;
    btVector3 towardSelf = selfFirst ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
    if (-cp.getDistance() > deepest) {
      deepest = -cp.getDistance();
      push = towardSelf * deepest;
    }
    return 0;
  }
};

// Pushes the capsule out of what it overlaps (after teleports, or things moved into it).
void Depenetrate(MoveState& s) {
  btCapsuleShape shape(s.radius, 2 * s.halfSegment);
  btCollisionObject probe;
  probe.setCollisionShape(&shape);
  for (int i = 0; i < 3; ++i) {
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(s.center)));
    Penetration pen(&probe, s.accept);
    s.sim.dynamics->contactTest(&probe, pen);
    if (pen.deepest <= 1e-4f) return;
    s.center += FromBt(pen.push);
  }
}

}  // namespace

CollisionFlags Internals::Move(CharacterController& cc, const Vector3& motion) {
  World* world = cc.gameObject().GetWorld();
  auto& proxy = ProxyOf(static_cast<Collider&>(cc));
  if (!world || !proxy || !proxy->sim || !cc.IsActiveAndEnabled()) {
    Log::Warning("CharacterController.Move on '{}', which is not active in a scene", cc.Name());
    return CollisionFlags::None;
  }
  Simulation& sim = *proxy->sim;
  sim.Sync(false);
  float dt = Time::DeltaTime();
  if (motion.Magnitude() < cc.minMoveDistance) {
    cc.velocity = Vector3::zero;
    return cc.flags;
  }
  Geometry g = ComputeGeometry(cc);
  int layer = cc.gameObject().Layer();
  Transform& self = cc.transform();
  MoveState s{sim,
              cc,
              g.radius,
              g.halfSegment,
              std::max(cc.skinWidth, 1e-4f),
              std::cos(std::clamp(cc.slopeLimit, 0.0f, 90.0f) * Mathf::Deg2Rad) - 1e-4f,
              std::max(cc.stepOffset, 0.0f),
              [&](const Collider& other) {
                // Its own object and children never block it (carried weapons, hit boxes).
                return !other.IsTrigger() && sim.settings.LayersCollide(layer, other.gameObject().Layer()) &&
                       !other.transform().IsChildOf(self);
              },
              g.center};
  Vector3 start = s.center;
  Depenetrate(s);
  Vector3 afterDepenetration = s.center;
  float step = std::max(0.0f, std::min(cc.stepOffset, 2 * (g.halfSegment + g.radius)));
  bool sideways = motion.x * motion.x + motion.z * motion.z > 1e-12f;
  if (!Passes(s, motion, sideways ? step : 0)) {
    s.center = afterDepenetration;
    s.flags = CollisionFlags::None;
    s.hits.clear();
    Passes(s, motion, 0);
  }
  Vector3 delta = s.center - start;
  self.SetPosition(self.Position() + delta);
  if (proxy->object) {
    UpdateGeometry(*proxy);
    proxy->object->setWorldTransform(proxy->frame);
    sim.UpdateAabb(*proxy->object);
    proxy->seenVersion = self.PoseVersion();
  }
  cc.velocity = dt > 0 ? delta / dt : Vector3::zero;
  cc.flags = s.flags;
  if (cc.moveDepth == 0 && !s.hits.empty()) {
    ++cc.moveDepth;
    std::vector<Ref<Behaviour>> receivers;
    for (auto& c : cc.gameObject().Components())
      if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !dynamic_cast<Collider*>(b))
        receivers.emplace_back(b);
    Ref<CharacterController> keep(&cc);
    for (auto& hit : s.hits) {
      if (!keep) break;
      Ref<Collider> other(hit.collider);
      for (auto& r : receivers)
        if (Behaviour* b = r.get(); b && other)
          world->Guard(*b, "OnControllerColliderHit", [&] { b->OnControllerColliderHit(hit); });
    }
    if (keep) --cc.moveDepth;
  }
  return s.flags;
}

}  // namespace physics_detail

CollisionFlags CharacterController::Move(const Vector3& motion) {
  return physics_detail::Internals::Move(*this, motion);
}

bool CharacterController::SimpleMove(const Vector3& speed) {
  World* world = gameObject().GetWorld();
  if (!world) return false;
  float dt = Time::DeltaTime();
  fallSpeed += Physics::Of(*world).Gravity().y * dt;
  Move(Vector3{speed.x, fallSpeed, speed.z} * dt);
  if (IsGrounded()) fallSpeed = 0;
  return IsGrounded();
}

void CharacterController::SetCenter(const Vector3& value) {
  center = value;
  ShapeChanged();
}

void CharacterController::SetRadius(float value) {
  radius = value;
  ShapeChanged();
}

void CharacterController::SetHeight(float value) {
  height = value;
  ShapeChanged();
}

}  // namespace engine
