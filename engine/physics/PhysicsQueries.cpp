// The PhysicsWorld's queries: rays test shapes analytically over Bullet's broadphase; shape casts
// use Bullet's sweeps.
#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/physics/PhysicsInternal.h"
#include "engine/scene/GameObject.h"

namespace engine {

using namespace physics_detail;

namespace {

constexpr float kFarAway = 1e5f;     // stands in for an infinite query distance (m)
constexpr float kStartSlop = 1e-5f;  // hits closer than this to the start count as starting inside (m)

constexpr int kRefitsPerBuild = 32;  // moving things drift apart from their refitted tree

// Bounds of an object in a ray tree: Bullet's box around its shape where it is now, padded so
// that rounding never makes a ray miss a box its shape test would hit.
BoxTree::Box RayBounds(const btCollisionObject& object) {
  BoxTree::Box b;
  object.getCollisionShape()->getAabb(object.getWorldTransform(), b.lo, b.hi);
  // The pad grows with distance from the world origin because float rounding does too. A box
  // reaching 1000 m out gets 0.001 + 0.001 = 0.002 m on each side, while one near the origin gets
  // little more than 0.001 m.
  btVector3 l = b.lo.absolute(), h = b.hi.absolute();
  btScalar reach = std::max({l.x(), l.y(), l.z(), h.x(), h.y(), h.z()});
  btScalar pad = 1e-3f + 1e-6f * reach;
  b.lo -= btVector3(pad, pad, pad);
  b.hi += btVector3(pad, pad, pad);
  return b;
}

// Needs a registered collider, since HitBody remembers its answer on the collider's proxy. When a
// rigidbody moves the collider, the hit reports that body's transform, so a hit on a child
// collider names the body's object and not the child.
void Fill(RaycastHit& hit, Collider& c, const Vector3& point, const Vector3& normal, float distance) {
  hit.point = point;
  hit.normal = normal;
  hit.distance = distance;
  hit.collider = &c;
  hit.rigidbody = HitBody(c);
  hit.transform = hit.rigidbody ? &hit.rigidbody->transform() : &c.transform();
}

// Runs in two modes. With `all` set, each hit goes straight into `hits`, which the caller must
// point at a vector first. Otherwise only the nearest candidate is kept and Result turns it into a
// RaycastHit. Objects arrive through process from Bullet's walk, or through direct calls to Visit
// from the ray trees.
struct RayGather : btBroadphaseRayCallback {
  Simulation& sim;
  Vector3 origin, dir;
  // Longest distance still of interest. It starts at the query length and, in nearest mode,
  // shrinks to each better hit, so later shapes are tested against a shorter ray.
  float best;
  int mask;
  QueryTriggerInteraction triggers;
  bool all;
  // The nearest so far; filled into a RaycastHit once at the end (finding the body costs).
  ColliderProxy* nearest = nullptr;
  float nearestT = 0;
  Vector3 nearestNormal;
  std::vector<RaycastHit>* hits = nullptr;

  RayGather(Simulation& sim, const Vector3& origin, const Vector3& dir, float length, int mask,
            QueryTriggerInteraction triggers, bool all)
      : sim(sim), origin(origin), dir(dir), best(length), mask(mask), triggers(triggers), all(all) {}

  // Only for Bullet's walk of its broadphase.
  void PrepareBroadphaseWalk() {
    btVector3 d = ToBt(dir);
    // A zero component would divide by zero, so it gets a huge finite inverse. For a ray straight
    // down, dir (0, -1, 0), the inverses are (large, -1, large) and the signs (0, 1, 0).
    for (int i = 0; i < 3; ++i) m_rayDirectionInverse[i] = d[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / d[i];
    for (int i = 0; i < 3; ++i) m_signs[i] = m_rayDirectionInverse[i] < 0;
    m_lambda_max = best;
  }

  bool process(const btBroadphaseProxy* proxy) override {
    Visit(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return true;
  }

  void Visit(const btCollisionObject* object) {
    ForEachCollider(object, [&](ColliderProxy& p) {
      // Runs once per collider, so each child of a compound is filtered by its own layer and
      // trigger state and not by its body's.
      if (!p.shape || !sim.Accepts(*p.owner, mask, triggers)) return;
      float t;
      Vector3 n;
      if (!RayCollider(p, origin, dir, best, t, n)) return;
      // `best` stays at the full length here, otherwise a near hit would hide those behind it. In
      // nearest mode below, equal distances go to the lower instance id, so the result does not
      // depend on the order of the walk.
      if (all) {
        RaycastHit h;
        Fill(h, *p.owner, origin + dir * t, n, t);
        hits->push_back(h);
      } else if (!nearest || t < nearestT ||
                 (t == nearestT && p.owner->InstanceId() < nearest->owner->InstanceId())) {
        best = t;
        nearest = &p;
        nearestT = t;
        nearestNormal = n;
      }
    });
  }

  bool Result(RaycastHit* hit) const {
    if (!nearest) return false;
    if (hit) Fill(*hit, *nearest->owner, origin + dir * nearestT, nearestNormal, nearestT);
    return true;
  }
};

// Sweeps a convex shape against each collider's own shape and pose. GJK casts without a
// penetration solver: shapes that already overlap deeply are passed through (queries skip them
// anyway, and the controller pushes itself out before it moves).
struct SweepGather : btBroadphaseRayCallback {
  const btConvexShape& shape;
  btTransform from, to;
  // Held by reference, like `shape`: both must outlive the gather.
  const std::function<bool(const Collider&)>& accept;
  float length;
  bool all;
  float startSlop;
  struct Hit {
    Collider* collider;
    float fraction;
    Vector3 point, normal;
  };
  std::vector<Hit> hits;
  Hit nearest{};
  bool found = false;

  SweepGather(const btConvexShape& shape, const btTransform& from, const btTransform& to,
              const std::function<bool(const Collider&)>& accept, float length, bool all, float startSlop)
      : shape(shape), from(from), to(to), accept(accept), length(length), all(all), startSlop(startSlop) {
    // Start and end must differ, or there is no direction to normalize; Sweep returns early for an
    // empty length. The limit below comes out as the sweep's length: from the origin to (0, -10,
    // 0), d is (0, -1, 0) and the dot product 10.
    btVector3 d = (to.getOrigin() - from.getOrigin()).normalized();
    for (int i = 0; i < 3; ++i) m_rayDirectionInverse[i] = d[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / d[i];
    for (int i = 0; i < 3; ++i) m_signs[i] = m_rayDirectionInverse[i] < 0;
    m_lambda_max = d.dot(to.getOrigin() - from.getOrigin());
  }

  bool process(const btBroadphaseProxy* proxy) override {
    ForEachCollider(static_cast<const btCollisionObject*>(proxy->m_clientObject), [&](ColliderProxy& p) {
      if (p.shape && accept(*p.owner)) Test(p);
    });
    return true;
  }

  void Test(ColliderProxy& p) {
    // Fraction 1 is the end of the sweep; both branches below replace it with the real fraction or
    // return without a hit.
    Hit h{p.owner, 1, {}, {}};
    if (p.shape->isConvex()) {
      btVoronoiSimplexSolver simplex;
      btGjkConvexCast cast(&shape, static_cast<const btConvexShape*>(p.shape.get()), &simplex);
      btConvexCast::CastResult r;
      // The target's pose is passed as both start and end, so only the swept shape moves. A normal
      // of almost no length gives no direction and could not be normalized below, so such a result
      // counts as a miss.
      if (!cast.calcTimeOfImpact(from, to, p.frame, p.frame, r) || r.m_normal.length2() < 1e-8f) return;
      h.fraction = r.m_fraction;
      h.point = FromBt(r.m_hitPoint);
      h.normal = FromBt(r.m_normal.normalized());
    } else {
      // Meshes and terrains are not convex, so Bullet's own query walks their triangles. It wants
      // a collision object, and a temporary one carries this collider's shape and pose even when
      // the real object is a whole compound.
      btCollisionObject temp;
      temp.setCollisionShape(p.shape.get());
      temp.setWorldTransform(p.frame);
      btCollisionWorld::ClosestConvexResultCallback cb(from.getOrigin(), to.getOrigin());
      btCollisionWorld::objectQuerySingle(&shape, from, to, &temp, p.shape.get(), p.frame, cb, 0);
      if (!cb.hasHit()) return;
      h.fraction = cb.m_closestHitFraction;
      h.point = FromBt(cb.m_hitPointWorld);
      h.normal = FromBt(cb.m_hitNormalWorld.normalized());
    }
    // Compares metres, not fractions: over 10 m, a fraction of 5e-7 is 5e-6 m and is dropped under
    // the default slop of 1e-5. A negative slop keeps everything, as fractions are not below zero.
    if (h.fraction * length < startSlop) return;  // started inside or touching
    if (all)
      hits.push_back(h);
    else if (!found || h.fraction < nearest.fraction ||
             (h.fraction == nearest.fraction && h.collider->InstanceId() < nearest.collider->InstanceId())) {
      nearest = h;
      found = true;
    }
  }
};

// The broadphase compares boxes only, so `visit` gets candidates and must do the exact test
// itself.
struct AabbGather : btBroadphaseAabbCallback {
  std::function<void(ColliderProxy&)> visit;
  bool process(const btBroadphaseProxy* proxy) override {
    ForEachCollider(static_cast<const btCollisionObject*>(proxy->m_clientObject), visit);
    return true;
  }
};

struct AnyContact : btCollisionWorld::ContactResultCallback {
  bool hit = false;
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    // Bullet can report points that are still a small gap apart; only touching or penetrating ones
    // count as contact.
    if (cp.getDistance() <= 0) hit = true;
    return 0;
  }
};

// Sweeps `shape` from `from` along `dir` for `distance`; hits sorted nearest first.
std::vector<RaycastHit> Sweep(Simulation& sim, const btConvexShape& shape, const btTransform& from,
                              const Vector3& dir, float distance, bool all,
                              const std::function<bool(const Collider&)>& accept,
                              float startSlop = kStartSlop) {
  std::vector<RaycastHit> out;
  float length = std::min(distance, kFarAway);
  // Written so that NaN fails as well as zero and negative distances. `dir` must have unit length,
  // because a hit's distance is computed as its fraction times `length`.
  if (!(length > 0)) return out;
  btTransform to = from;
  to.setOrigin(from.getOrigin() + ToBt(dir * length));
  SweepGather gather(shape, from, to, accept, length, all, startSlop);
  btVector3 lo, hi;
  // Rotation without position gives bounds relative to the shape's own origin. The broadphase
  // widens every box by them while tracing the centre line, so an object beside the line but
  // within the shape's reach is still found.
  btTransform rotation(from.getBasis());
  shape.getAabb(rotation, lo, hi);
  sim.broadphase->rayTest(from.getOrigin(), to.getOrigin(), gather, lo, hi);
  auto emit = [&](const SweepGather::Hit& h) {
    RaycastHit hit;
    Fill(hit, *h.collider, h.point, h.normal, h.fraction * length);
    out.push_back(hit);
  };
  if (!all) {
    if (gather.found) emit(gather.nearest);
    return out;
  }
  // Sorting comes before the duplicate check below: the first entry for a collider is then its
  // nearest, and any later one can be dropped.
  std::sort(gather.hits.begin(), gather.hits.end(), [](const auto& a, const auto& b) {
    return a.fraction != b.fraction ? a.fraction < b.fraction
                                    : a.collider->InstanceId() < b.collider->InstanceId();
  });
  std::vector<Collider*> seen;
  for (auto& h : gather.hits) {
    if (std::find(seen.begin(), seen.end(), h.collider) != seen.end()) continue;
    seen.push_back(h.collider);
    emit(h);
  }
  return out;
}

}  // namespace

namespace physics_detail {

void Simulation::RaySet::Add(const btCollisionObject& object) {
  // A stale set needs no bookkeeping, since PrepareRays collects it anew from the world's objects.
  // Objects without a tag are left out there too.
  if (stale || !object.getUserPointer()) return;
  recent.push_back(&object);
  recentStale = true;
  // A big recent tree is walked by every ray: past a fraction of the set, rebuild it all.
  if (recent.size() > std::max<size_t>(16, objects.size() / 8)) stale = true;
}

void Simulation::RaySet::Remove(const btCollisionObject& object) {
  if (stale) return;
  // Erasing shifts the indices that the recent tree hands out, so that tree must be rebuilt before
  // the next walk.
  if (auto it = std::find(recent.begin(), recent.end(), &object); it != recent.end()) {
    recent.erase(it);
    recentStale = true;
    return;
  }
  // The slot is nulled, not erased, because the main tree refers to members by index. It also
  // keeps later refits and walks from following a pointer to an object that has left.
  if (auto it = std::find(objects.begin(), objects.end(), &object); it != objects.end()) {
    *it = nullptr;  // its box stays in the tree until the next build; walks skip the slot
    if (++gone > std::max<size_t>(16, objects.size() / 4)) stale = true;
    return;
  }
  if (object.getUserPointer()) stale = true;  // not where it should be: start over
}

void Simulation::PrepareRays() {
  // Refilling happens only for stale sets, though one pass over the world's objects serves both.
  // Newcomers are in that list as well, so `recent` is emptied; its tree is then marked for a
  // rebuild, or it would still return indices into the old list.
  if (still.stale || moving.stale) {
    for (RaySet* set : {&still, &moving})
      if (set->stale) {
        set->objects.clear();
        set->recent.clear();
        set->gone = 0;
        set->recentStale = true;
      }
    const btCollisionObjectArray& objects = dynamics->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
      RaySet& set = RaySetOf(*objects[i]);
      if (set.stale && objects[i]->getUserPointer()) set.objects.push_back(objects[i]);
    }
  }
  for (RaySet* set : {&still, &moving}) {
    if (set->stale || set->moved) {
      set->boxes.resize(set->objects.size());
      // A slot whose member left keeps its last box: the tree's bounds stay tight.
      for (size_t i = 0; i < set->objects.size(); ++i)
        if (set->objects[i]) set->boxes[i] = RayBounds(*set->objects[i]);
      // After a build, 32 moves are handled by refits and the 33rd builds again. Refitting updates
      // the bounds but keeps the old grouping, which suits the members less the further they drift
      // apart.
      if (set->stale || ++set->refits > kRefitsPerBuild) {
        set->tree.Build(set->boxes);
        set->refits = 0;
      } else {
        set->tree.Refit(set->boxes);
      }
    }
    // Newcomers can move too, so a move refits their tree even when its membership is unchanged.
    if (set->recentStale || (set->moved && !set->recent.empty())) {
      set->recentBoxes.resize(set->recent.size());
      for (size_t i = 0; i < set->recent.size(); ++i) set->recentBoxes[i] = RayBounds(*set->recent[i]);
      if (set->recentStale)
        set->recentTree.Build(set->recentBoxes);
      else
        set->recentTree.Refit(set->recentBoxes);
    }
    // Cleared last, because the steps above still read all three flags.
    set->stale = set->moved = set->recentStale = false;
  }
}

}  // namespace physics_detail

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit,
                           float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
  Vector3 dir = direction.Normalized();
  // A zero direction cannot be traced, and the negated comparison also turns away a NaN distance.
  // A distance of zero is allowed.
  if (dir == Vector3::zero || !(maxDistance >= 0)) return false;
  // The order matters: Sync brings changed transforms into Bullet, and PrepareRays then takes its
  // boxes from those poses.
  sim->Sync(false);
  sim->PrepareRays();
  float length = std::min(maxDistance, kFarAway);
  RayGather gather(*sim, origin, dir, length, layerMask, triggers, false);
  btVector3 from = ToBt(origin), inverse;
  // Very small components are treated as zero, since their inverse could overflow to infinity.
  for (int i = 0; i < 3; ++i) inverse[i] = std::fabs(dir[i]) < 1e-20f ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
  // One gather serves all four trees, so a hit in an earlier tree shortens the ray for the later
  // ones. The recent trees must be walked as well: a newcomer is in no other tree until the next
  // full build.
  for (const Simulation::RaySet* set : {&sim->still, &sim->moving}) {
    set->tree.Walk(from, inverse, gather.best, [&](uint32_t i) {
      if (const btCollisionObject* o = set->objects[i]) gather.Visit(o);
    });
    set->recentTree.Walk(from, inverse, gather.best, [&](uint32_t i) { gather.Visit(set->recent[i]); });
  }
  return gather.Result(hit);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction,
                                                 float maxDistance, int layerMask,
                                                 QueryTriggerInteraction triggers) {
  std::vector<RaycastHit> hits;
  Vector3 dir = direction.Normalized();
  if (dir == Vector3::zero || !(maxDistance >= 0)) return hits;
  sim->Sync(false);
  float length = std::min(maxDistance, kFarAway);
  RayGather gather(*sim, origin, dir, length, layerMask, triggers, true);
  gather.hits = &hits;
  // This query walks Bullet's broadphase and not the ray trees, so it needs these fields filled
  // and does not call PrepareRays.
  gather.PrepareBroadphaseWalk();
  sim->broadphase->rayTest(ToBt(origin), ToBt(origin + dir * length), gather);
  std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
    return a.distance != b.distance ? a.distance < b.distance
                                    : a.collider->InstanceId() < b.collider->InstanceId();
  });
  return hits;
}

bool PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit* hit,
                              float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
  Vector3 dir = direction.Normalized();
  // Only direction and radius are checked here; Sweep itself returns nothing for a distance that
  // is zero, negative or NaN.
  if (dir == Vector3::zero || !(radius > 0)) return false;
  sim->Sync(false);
  btSphereShape shape(radius);
  std::function<bool(const Collider&)> accept = [&](const Collider& c) {
    return sim->Accepts(c, layerMask, triggers);
  };
  auto hits = Sweep(*sim, shape, btTransform(btQuaternion::getIdentity(), ToBt(origin)), dir, maxDistance,
                    false, accept);
  if (hits.empty()) return false;
  // `hit` may be null when the caller only wants a yes or no, and it is left untouched on a miss.
  if (hit) *hit = hits.front();
  return true;
}

std::vector<RaycastHit> PhysicsWorld::SphereCastAll(const Vector3& origin, float radius,
                                                    const Vector3& direction, float maxDistance,
                                                    int layerMask, QueryTriggerInteraction triggers) {
  Vector3 dir = direction.Normalized();
  if (dir == Vector3::zero || !(radius > 0)) return {};
  sim->Sync(false);
  btSphereShape shape(radius);
  std::function<bool(const Collider&)> accept = [&](const Collider& c) {
    return sim->Accepts(c, layerMask, triggers);
  };
  return Sweep(*sim, shape, btTransform(btQuaternion::getIdentity(), ToBt(origin)), dir, maxDistance, true,
               accept);
}

bool PhysicsWorld::CapsuleCast(const Vector3& point1, const Vector3& point2, float radius,
                               const Vector3& direction, RaycastHit* hit, float maxDistance, int layerMask,
                               QueryTriggerInteraction triggers) {
  Vector3 dir = direction.Normalized();
  if (dir == Vector3::zero || !(radius > 0)) return false;
  sim->Sync(false);
  Vector3 axis = point2 - point1;
  float len = axis.Magnitude();
  // Bullet's capsule stands along y and its height is the distance between the cap centres, so
  // `len` goes in unchanged. Points (0, 0, 0) and (2, 0, 0) give height 2, centre (1, 0, 0) and a
  // rotation from up to +x.
  btCapsuleShape shape(radius, len);
  // Coinciding points give no axis to divide by; the capsule is then practically a sphere, and any
  // rotation will do.
  Quaternion rot = len > 1e-6f ? Quaternion::FromToRotation(Vector3::up, axis / len) : Quaternion::identity;
  std::function<bool(const Collider&)> accept = [&](const Collider& c) {
    return sim->Accepts(c, layerMask, triggers);
  };
  auto hits =
      Sweep(*sim, shape, MakeTransform((point1 + point2) * 0.5f, rot), dir, maxDistance, false, accept);
  if (hits.empty()) return false;
  if (hit) *hit = hits.front();
  return true;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                                   QueryTriggerInteraction triggers, bool firstOnly) {
  std::vector<Collider*> out;
  if (!(radius >= 0)) return out;
  sim->Sync(false);
  AabbGather gather;
  gather.visit = [&](ColliderProxy& p) {
    // The broadphase walk cannot be stopped from here, so the remaining candidates are skipped
    // cheaply.
    if (firstOnly && !out.empty()) return;
    if (!p.shape || !sim->Accepts(*p.owner, layerMask, triggers)) return;
    if (SphereOverlaps(p, center, radius)) out.push_back(p.owner);
  };
  // The box around the sphere finds too much: for radius 1 its corner lies 1.73 from the centre,
  // so SphereOverlaps makes the decision.
  btVector3 r(radius, radius, radius);
  sim->broadphase->aabbTest(ToBt(center) - r, ToBt(center) + r, gather);
  return out;
}

std::vector<Collider*> PhysicsWorld::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                                const Quaternion& rotation, int layerMask,
                                                QueryTriggerInteraction triggers) {
  std::vector<Collider*> out;
  sim->Sync(false);
  // A minimum half extent keeps a flat or zero-sized box solid enough for the contact test.
  btBoxShape box(ToBt(Vector3::Max(halfExtents, {1e-4f, 1e-4f, 1e-4f})));
  btCollisionObject query;
  query.setCollisionShape(&box);
  query.setWorldTransform(MakeTransform(center, rotation));
  btVector3 lo, hi;
  box.getAabb(query.getWorldTransform(), lo, hi);
  AabbGather gather;
  gather.visit = [&](ColliderProxy& p) {
    if (!p.shape || !sim->Accepts(*p.owner, layerMask, triggers)) return;
    // Each collider is tested through a temporary object with its own shape and frame, so a
    // compound's children are reported one by one.
    btCollisionObject other;
    other.setCollisionShape(p.shape.get());
    other.setWorldTransform(p.frame);
    AnyContact contact;
    sim->dynamics->contactPairTest(&query, &other, contact);
    if (contact.hit) out.push_back(p.owner);
  };
  sim->broadphase->aabbTest(lo, hi, gather);
  return out;
}

namespace physics_detail {

// Controller sweeps share the query machinery.
bool SweepCapsule(Simulation& sim, float radius, float halfSegment, const Vector3& from, const Vector3& dir,
                  float distance, const std::function<bool(const Collider&)>& accept, RaycastHit& hit) {
  // The height is the full segment, twice `halfSegment`, and the identity rotation keeps the
  // capsule upright. Nothing is synced here, so the sweep sees the poses as last brought into
  // Bullet.
  btCapsuleShape shape(radius, 2 * halfSegment);
  // Touching counts here: the controller must not move further into what it already touches.
  auto hits = Sweep(sim, shape, btTransform(btQuaternion::getIdentity(), ToBt(from)), dir, distance, false,
                    accept, -1.0f);
  if (hits.empty()) return false;
  hit = hits.front();
  return true;
}

}  // namespace physics_detail

}  // namespace engine
