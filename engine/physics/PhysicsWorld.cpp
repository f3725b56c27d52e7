/*
 * Mirrors the scene's colliders, rigidbodies and joints into a Bullet dynamics world, steps it,
 * writes the resulting poses back to the transforms and sends collision and trigger messages.
 * Adding or changing something mostly just sets dirty flags on its proxy; Sync later turns them
 * into Bullet objects, colliders first, then bodies, then joints, since each stage needs the one
 * before. Step runs a full Sync, the Bullet step, a sweep for fast bodies, WriteBack and finally
 * contact dispatch, so callbacks see the new poses. A pose version stored in each proxy tells
 * moves made by scripts from moves made by the simulation. PhysicsWorld at the end is a thin front
 * over Simulation.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

namespace physics_detail {

std::unordered_map<World*, PhysicsWorld*>& Registry();

namespace {

// Contacts closer than this count as touching for collision messages (m).
constexpr float kTouchDistance = 0.01f;

// The cast is unchecked, so the user pointer of an object in this world must be an ObjectTag or
// null. Callers must handle a null result.
ObjectTag* TagOf(const btCollisionObject* o) {
  return o ? static_cast<ObjectTag*>(o->getUserPointer()) : nullptr;
}

// Bullet asks this filter when it finds a new overlapping pair and then keeps the pair. A later
// change to layers or ignores therefore needs the pairs renewed, as ReAddAll and SetIgnored do.
struct LayerFilter : btOverlapFilterCallback {
  const Simulation* sim;
  explicit LayerFilter(const Simulation* sim) : sim(sim) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    ObjectTag* t0 = TagOf(static_cast<btCollisionObject*>(p0->m_clientObject));
    ObjectTag* t1 = TagOf(static_cast<btCollisionObject*>(p1->m_clientObject));
    if (!t0 || !t1) return true;
    // Two objects that never move on their own need no contacts, which keeps static scenery from
    // filling the pair cache.
    if (!t0->moving && !t1->moving) return false;
    // A trigger or mesh that follows a body carries that body in its tag, so it makes no contacts
    // with the body's own compound or with other followers of it.
    if (t0->body && t0->body == t1->body) return false;
    if (!sim->settings.LayersCollide(t0->layer, t1->layer)) return false;
    auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
    // The counter skips the nested collider walk while nothing is ignored. Only a fully ignored
    // pair of objects is refused here; ChildShapesCollide handles partly ignored compounds.
    if (sim->ignoredPairs > 0 && sim->ObjectsIgnored(o0, o1)) return false;
    // Each Bullet object can hold its own list of objects it must not touch, so both sides are
    // asked.
    return o0->checkCollideWith(o1) && o1->checkCollideWith(o0);
  }
};

// Inside compounds (a body's colliders), pairs of child shapes are filtered here; shapes carry
// their collider.
bool ChildShapesCollide(const btCollisionShape* s0, const btCollisionShape* s1) {
  auto* c0 = static_cast<Collider*>(s0->getUserPointer());
  auto* c1 = static_cast<Collider*>(s1->getUserPointer());
  if (!c0 || !c1) return true;
  // Asking one side is enough, because SetIgnored records the pair in both proxies.
  auto& p0 = Internals::ProxyOf(*c0);
  return !p0 || !p0->Ignores(c1);
}

// In a compound the wrapper's shape is the single child, so its user pointer names the exact
// collider, while the body's tag names none. The tag is the fallback for objects that stand for
// one collider.
Collider* ColliderOfWrapper(const btCollisionObjectWrapper* w) {
  if (auto* c = static_cast<Collider*>(w->getCollisionShape()->getUserPointer())) return c;
  ObjectTag* tag = TagOf(w->getCollisionObject());
  return tag ? tag->collider : nullptr;
}

// Friction and bounce per contact from the two colliders' materials.
bool CombineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                      const btCollisionObjectWrapper* w1, int, int) {
  // The tag is needed only to reach the simulation's default values, so either object's will do.
  // With no tag at all, the literals match the defaults in PhysicsSettings.
  ObjectTag* tag = TagOf(w0->getCollisionObject());
  if (!tag) tag = TagOf(w1->getCollisionObject());
  float defaultFriction = tag && tag->sim ? tag->sim->settings.defaultFriction : 0.6f;
  float defaultBounce = tag && tag->sim ? tag->sim->settings.defaultBounciness : 0.0f;
  PhysicMaterial* m0 = nullptr;
  PhysicMaterial* m1 = nullptr;
  if (Collider* c = ColliderOfWrapper(w0)) m0 = c->SharedMaterial();
  if (Collider* c = ColliderOfWrapper(w1)) m1 = c->SharedMaterial();
  float f0 = m0 ? m0->DynamicFriction() : defaultFriction, f1 = m1 ? m1->DynamicFriction() : defaultFriction;
  float b0 = m0 ? m0->Bounciness() : defaultBounce, b1 = m1 ? m1->Bounciness() : defaultBounce;
  auto fc0 = m0 ? m0->FrictionCombine() : PhysicMaterialCombine::Average;
  auto fc1 = m1 ? m1->FrictionCombine() : PhysicMaterialCombine::Average;
  auto bc0 = m0 ? m0->BounceCombine() : PhysicMaterialCombine::Average;
  auto bc1 = m1 ? m1->BounceCombine() : PhysicMaterialCombine::Average;
  // Each side may ask for a different combine mode, but one mode must serve the contact, so
  // Stronger picks it, separately for friction and bounce. A side without a material votes
  // Average.
  cp.m_combinedFriction = PhysicMaterial::Combine(f0, f1, PhysicMaterial::Stronger(fc0, fc1));
  cp.m_combinedRestitution = PhysicMaterial::Combine(b0, b1, PhysicMaterial::Stronger(bc0, bc1));
  return true;
}

// Bullet's damping d works as v *= (1 - d)^dt; the familiar drag as v *= 1 / (1 + drag·dt) per step.
float DampingFor(float drag, float dt) {
  // Also keeps the division by dt below from meeting zero.
  if (drag <= 0 || dt <= 0) return 0;
  // Solves (1 - d)^dt = 1 / (1 + drag·dt) for d. With drag 1 and dt 0.02, 1.02^-50 is about 0.371,
  // so d is about 0.629, and one step scales the speed by 0.371^0.02, about 0.980, which is 1 /
  // 1.02.
  return std::clamp(1.0f - std::pow(1.0f + dt * drag, -1.0f / dt), 0.0f, 1.0f);
}

bool NearlyEqual(const btTransform& a, const btTransform& b) {
  return (a.getOrigin() - b.getOrigin()).length2() < 1e-10f &&
         std::fabs(std::fabs(a.getRotation().dot(b.getRotation())) - 1.0f) < 1e-6f;
}

// Counts ancestors: 0 for a root, 2 for a grandchild. WriteBack sorts by it.
int Depth(const Transform& t) {
  int d = 0;
  for (const Transform* p = t.Parent(); p; p = p->Parent()) ++d;
  return d;
}

// The mix is not symmetric: (a, b) and (b, a) give different keys, so callers must put the pair in
// a fixed order first. Keys come from addresses, so the map's iteration order can change between
// runs.
uint64_t PairKey(const Collider* a, const Collider* b) {
  auto x = reinterpret_cast<uintptr_t>(a), y = reinterpret_cast<uintptr_t>(b);
  return static_cast<uint64_t>(x) * 0x9E3779B97F4A7C15ull ^
         (static_cast<uint64_t>(y) + 0x632BE59BD9B4E019ull);
}

// Gives the body that carries the collider, either as a child of its compound or as the body its
// separate object follows. Null means that no body moves it.
BodyProxy* MoverOf(const Collider& c) {
  auto& p = Internals::ProxyOf(const_cast<Collider&>(c));
  if (!p) return nullptr;
  return p->body ? p->body : p->follows;
}

}  // namespace

// ---- Proxies

ColliderProxy::~ColliderProxy() {
  // A null sim means detached. The Simulation destructor clears it in the proxies it still holds,
  // so a proxy that outlives the simulation does nothing here.
  if (sim) sim->RemoveCollider(*this);
}

BodyProxy::~BodyProxy() {
  if (sim) sim->RemoveBody(*this);
}

JointProxy::~JointProxy() {
  if (sim) sim->RemoveJoint(*this);
}

// Turns a Bullet object and child index into a collider. This relies on body->children having the
// same order as the compound's child shapes, which RebuildCompound and Unplace maintain.
Collider* ColliderOf(const btCollisionObject* object, int childIndex) {
  ObjectTag* tag = TagOf(object);
  if (!tag) return nullptr;
  if (tag->collider) return tag->collider;
  if (!tag->body) return nullptr;
  auto& children = tag->body->children;
  if (childIndex >= 0 && static_cast<size_t>(childIndex) < children.size())
    return children[childIndex]->owner;
  // Without a usable index the answer is clear only when the body has a single collider.
  return children.size() == 1 ? children[0]->owner : nullptr;
}

// Walks from the collider's own object up through its parents and returns the nearest accepted
// rigidbody.
Rigidbody* FindBody(const Collider& collider) {
  for (const GameObject* g = &collider.gameObject(); g; g = g->ParentObject())
    if (auto* rb = g->GetComponent<Rigidbody>()) {
      auto& proxy = Internals::ProxyOf(*rb);
      // A body that has a proxy but is not registered is passed over and the search goes on
      // upward, so its colliders can join an outer body. A body with no proxy yet still counts.
      if (!proxy || proxy->registered) return rb;
    }
  return nullptr;
}

Rigidbody* HitBody(Collider& collider) {
  auto& p = Internals::ProxyOf(collider);
  // Without a simulation there is no bodiesVersion to check a cached answer against, so the
  // hierarchy is walked on each call.
  if (!p || !p->sim) return FindBody(collider);
  // A body that registers or leaves raises the version; a new parent raises the pose version.
  uint64_t pose = collider.transform().PoseVersion();
  if (p->hitBodyPose != pose || p->hitBodyBodies != p->sim->bodiesVersion) {
    p->hitBody = FindBody(collider);
    p->hitBodyPose = pose;
    p->hitBodyBodies = p->sim->bodiesVersion;
  }
  return p->hitBody;
}

// ---- Simulation

Simulation::Simulation(World& world, PhysicsWorld& owner) : world(world), owner(owner) {
  // Each part is handed to the next by raw pointer, so the order of creation matters and all of
  // them must outlive the dynamics world.
  config = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
  broadphase = std::make_unique<btDbvtBroadphase>();
  solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  dynamics = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                       config.get());
  filter = std::make_unique<LayerFilter>(this);
  // This hook and gContactAddedCallback are globals shared by all simulations, so the functions
  // behind them keep no state and find what they need through user pointers.
  gCompoundChildShapePairCallback = ChildShapesCollide;
  broadphase->getOverlappingPairCache()->setOverlapFilterCallback(filter.get());
  // Bullet now refreshes the bounds of active objects only. Whoever moves a still object must call
  // UpdateAabb, or the broadphase keeps its old place.
  dynamics->setForceUpdateAllAabbs(false);
  gContactAddedCallback = CombineMaterials;
  const auto& root = world.Assets().Root();
  // The file is optional; without it the PhysicsSettings defaults stand. It has to be read before
  // gravity and the iteration count are passed on to Bullet below.
  if (!root.empty() && std::filesystem::exists(root / "Settings" / "Physics.json"))
    settings.Load(root / "Settings" / "Physics.json", world.Layers());
  dynamics->setGravity(ToBt(settings.gravity));
  dynamics->getSolverInfo().m_numIterations = settings.solverIterations;
}

Simulation::~Simulation() {
  // Loops over a copy because RemoveJoint erases from joints. Joints go first, while the bodies
  // their constraints refer to still exist.
  for (JointProxy* j : std::vector<JointProxy*>(joints)) RemoveJoint(*j);
  for (ColliderProxy* c : std::vector<ColliderProxy*>(colliders)) {
    // Uses Unplace rather than RemoveCollider, so no exit messages reach scripts during teardown.
    Unplace(*c);
    c->sim = nullptr;
  }
  colliders.clear();
  for (BodyProxy* b : std::vector<BodyProxy*>(bodies)) {
    RemoveBodyFromWorld(*b);
    b->sim = nullptr;
    b->registered = false;
  }
  bodies.clear();
  broadphase->getOverlappingPairCache()->setOverlapFilterCallback(nullptr);
  // The world goes before the dispatcher, broadphase and solver it points to.
  dynamics.reset();
}

void Simulation::AddCollider(ColliderProxy& proxy) {
  if (proxy.sim == this) return;
  proxy.sim = this;
  // The slot remembers the index in colliders, so removal needs no search. Only registration
  // happens here; the next Sync calls Place because of the dirty flag.
  proxy.slot = colliders.size();
  colliders.push_back(&proxy);
  proxy.placementDirty = true;
  movableStale = true;
}

void Simulation::RemoveCollider(ColliderProxy& proxy) {
  if (proxy.sim != this) return;
  Unplace(proxy);
  size_t slot = proxy.slot;
  if (slot < colliders.size() && colliders[slot] == &proxy) {
    // Fills the hole with the last entry. Removing B from [A, B, C, D] gives [A, D, C], and D's
    // slot becomes 1. Order in the list is therefore not kept, and each slot must match its index.
    colliders[slot] = colliders.back();
    colliders[slot]->slot = slot;
    colliders.pop_back();
  }
  proxy.sim = nullptr;
  proxy.placementDirty = true;
  movableStale = true;
  ForgetIgnores(proxy);
  // Runs script callbacks at once, so it comes last, when the proxy has already left the collider
  // list and the ignore lists.
  EndPairsOf(*proxy.owner);
}

void Simulation::SetIgnored(Collider& a, Collider& b, bool ignore) {
  if (&a == &b) return;
  auto& pa = Internals::ProxyOf(a);
  auto& pb = Internals::ProxyOf(b);
  // A collider may be ignored before it is registered, so the proxies that hold the lists are made
  // on demand.
  if (!pa) pa = std::make_unique<ColliderProxy>(a);
  if (!pb) pb = std::make_unique<ColliderProxy>(b);
  // Asking again for the state already in force must not add a second entry or count the pair
  // twice.
  if (pa->Ignores(&b) == ignore) return;
  if (ignore) {
    pa->ignored.emplace_back(&b);
    pb->ignored.emplace_back(&a);
    ++ignoredPairs;
  } else {
    auto drop = [](ColliderProxy& p, const Collider* other) {
      std::erase_if(p.ignored, [&](const Ref<Collider>& r) { return r.get() == other || !r; });
    };
    drop(*pa, &b);
    drop(*pb, &a);
    --ignoredPairs;
  }
  // Bullet keeps the pairs it found and finds pairs of resting objects only once: drop the
  // pairs on ignore; on release, renew the proxies so the overlap is found again.
  for (ColliderProxy* p : {pa.get(), pb.get()}) {
    // The object known to the broadphase is the collider's own or, for a compound child, that of
    // its body.
    btCollisionObject* o =
        p->object ? p->object.get() : (p->body && p->body->body ? p->body->body.get() : nullptr);
    // An object outside the world has no broadphase handle and nothing to renew; the filter is
    // asked when it is added.
    if (!o || !o->getBroadphaseHandle()) continue;
    if (ignore)
      broadphase->getOverlappingPairCache()->cleanProxyFromPairs(o->getBroadphaseHandle(), dispatcher.get());
    else
      dynamics->refreshBroadphaseProxy(o);
  }
}

// Removes the ignores from both sides when a collider leaves the simulation, so they do not come
// back if it is added again. ignoredPairs drops once for each entry on this side.
void Simulation::ForgetIgnores(ColliderProxy& proxy) {
  for (auto& r : proxy.ignored) {
    if (Collider* other = r.get()) {
      if (auto& po = Internals::ProxyOf(*other))
        std::erase_if(po->ignored, [&](const Ref<Collider>& x) { return x.get() == proxy.owner || !x; });
    }
    --ignoredPairs;
  }
  proxy.ignored.clear();
}

// True only if each collider of one object ignores each collider of the other. If a body holds A
// and B and only A ignores C, the objects still pair up, and A against C is dropped in
// ChildShapesCollide. The any flag stops an object without colliders from counting as ignored.
bool Simulation::ObjectsIgnored(const btCollisionObject* a, const btCollisionObject* b) const {
  bool any = false, all = true;
  ForEachCollider(a, [&](ColliderProxy& ca) {
    ForEachCollider(b, [&](ColliderProxy& cb) {
      any = true;
      if (!ca.Ignores(cb.owner)) all = false;
    });
  });
  return any && all;
}

void Simulation::AddBody(BodyProxy& proxy) {
  if (proxy.sim == this) return;
  proxy.sim = this;
  // Must be set before the loop below, since FindBody skips a body whose proxy is not registered.
  proxy.registered = true;
  proxy.compoundDirty = true;
  bodies.push_back(&proxy);
  // Makes HitBody drop the bodies it has cached.
  ++bodiesVersion;
  // Colliders that were static until now join the body.
  movableStale = true;
  for (ColliderProxy* c : colliders)
    if (FindBody(*c->owner) == proxy.owner) c->placementDirty = true;
}

void Simulation::RemoveBody(BodyProxy& proxy) {
  if (proxy.sim != this) return;
  RemoveBodyFromWorld(proxy);
  // The whole compound is about to go, so the children are only detached. Being dirty, they are
  // placed again by the next Sync, as static objects or under an outer body.
  for (ColliderProxy* c : proxy.children) {
    c->body = nullptr;
    c->childIndex = -1;
    c->placed = false;
    c->placementDirty = true;
  }
  proxy.children.clear();
  movableStale = true;
  // Followers have their own collision objects, whose tags point at this body, so they must leave
  // the world before it goes.
  for (ColliderProxy* c : colliders)
    if (c->follows == &proxy) {
      Unplace(*c);
      c->placementDirty = true;
    }
  std::erase(bodies, &proxy);
  ++bodiesVersion;
  // The rigid body points at the compound, so it is destroyed first.
  proxy.body.reset();
  proxy.compound.reset();
  proxy.registered = false;
  proxy.sim = nullptr;
}

void Simulation::AddJoint(JointProxy& proxy) {
  if (proxy.sim == this) return;
  proxy.sim = this;
  // The constraint is built at the end of the next Sync, once the bodies have been set up.
  proxy.dirty = true;
  joints.push_back(&proxy);
}

void Simulation::RemoveJoint(JointProxy& proxy) {
  if (proxy.sim != this) return;
  DestroyJointConstraint(proxy);
  std::erase(joints, &proxy);
  proxy.sim = nullptr;
}

void Simulation::Place(ColliderProxy& proxy) {
  Collider& c = *proxy.owner;
  GameObject& go = c.gameObject();
  if (proxy.shapeDirty || UpdateGeometry(proxy)) BuildShape(proxy);
  proxy.layer = go.Layer();
  proxy.isStatic = go.IsStatic();
  proxy.seenVersion = c.transform().PoseVersion();
  proxy.placementDirty = false;
  // Set even when there is no shape, so Sync does not retry a collider without one until something
  // about it changes.
  proxy.placed = true;
  if (!proxy.shape) return;
  Rigidbody* rb = FindBody(c);
  BodyProxy* body = rb ? Internals::ProxyOf(*rb).get() : nullptr;
  if (body && !body->registered) body = nullptr;
  Collider::Kind kind = c.GetKind();
  bool concave = kind == Collider::Kind::Mesh || kind == Collider::Kind::Terrain;
  // Solid convex colliders merge into the body's compound. The rest get a collision object of
  // their own: a box under a rigidbody becomes a child, while the same box as a trigger becomes a
  // kinematic object that follows the body.
  if (body && !c.IsTrigger() && !concave && kind != Collider::Kind::Controller) {
    proxy.body = body;
    body->children.push_back(&proxy);
    // The compound itself is rebuilt later in the same Sync, once per body however many colliders
    // join it.
    body->compoundDirty = true;
    return;
  }
  if (body && concave && !rb->IsKinematic())
    Log::Warning("Mesh or terrain collider on '{}' under a non-kinematic rigidbody only follows it",
                 go.Name());
  proxy.object = std::make_unique<btCollisionObject>();
  btCollisionObject& o = *proxy.object;
  o.setCollisionShape(proxy.shape.get());
  o.setWorldTransform(proxy.frame);
  o.setInterpolationWorldTransform(proxy.frame);
  bool moving = body != nullptr || kind == Collider::Kind::Controller;
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  if (moving) {
    flags = btCollisionObject::CF_KINEMATIC_OBJECT;
    // A kinematic object has to stay active, as Bullet refreshes only the bounds of active
    // objects.
    o.setActivationState(DISABLE_DEACTIVATION);
  }
  if (c.IsTrigger())
    flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  else
    flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  o.setCollisionFlags(flags);
  // The filter reads moving, body and layer from the tag as soon as Bullet looks for overlaps, so
  // the tag must be complete before addCollisionObject.
  proxy.tag = ObjectTag{&c, body, moving, proxy.layer, this};
  o.setUserPointer(&proxy.tag);
  proxy.follows = body;
  dynamics->addCollisionObject(&o);
  RaySetOf(o).Add(o);
  ++placedSinceOptimize;
}

void Simulation::Unplace(ColliderProxy& proxy) {
  if (proxy.object) {
    // RaySetOf picks the set from the object's tag, so this has to happen while the object still
    // exists.
    RaySetOf(*proxy.object).Remove(*proxy.object);
    dynamics->removeCollisionObject(proxy.object.get());
    proxy.object.reset();
  }
  if (BodyProxy* body = proxy.body) {
    auto& kids = body->children;
    auto it = std::find(kids.begin(), kids.end(), &proxy);
    if (it != kids.end()) {
      // Keep the compound in step with the list: Bullet swaps the last child into the hole.
      size_t index = static_cast<size_t>(it - kids.begin());
      // The compound is edited in place only if it has as many children as the list. If it is
      // still waiting for a rebuild, only the list changes.
      if (body->compound && proxy.childIndex >= 0 && proxy.childIndex < body->compound->getNumChildShapes() &&
          body->compound->getNumChildShapes() == static_cast<int>(kids.size())) {
        body->compound->removeChildShapeByIndex(static_cast<int>(index));
        // Repeats the swap in the list. Removing A from [A, B, C] leaves [C, B] in both, and C's
        // childIndex becomes 0.
        kids[index] = kids.back();
        kids.pop_back();
        if (index < kids.size()) kids[index]->childIndex = static_cast<int>(index);
        if (body->body && body->body->getBroadphaseHandle())
          broadphase->getOverlappingPairCache()->cleanProxyFromPairs(body->body->getBroadphaseHandle(),
                                                                     dispatcher.get());
      } else {
        kids.erase(it);
      }
    }
    // Even after the edit in place, the mass split, centre of mass and inertia still count the
    // removed shape until the rebuild.
    body->compoundDirty = true;
    proxy.body = nullptr;
  }
  proxy.childIndex = -1;
  proxy.follows = nullptr;
  proxy.placed = false;
}

void Simulation::AddBodyToWorld(BodyProxy& body) {
  if (body.inWorld || !body.body) return;
  dynamics->addRigidBody(body.body.get());
  body.inWorld = true;
  RaySetOf(*body.body).Add(*body.body);
  // A joint that could not be built, perhaps for want of this body, gets another try.
  for (JointProxy* j : joints)
    if (!j->constraint && !j->action) j->dirty = true;
}

void Simulation::RemoveBodyFromWorld(BodyProxy& body) {
  if (!body.inWorld) return;
  // Bullet constraints hold references to their bodies, so they are destroyed before the body
  // leaves. The dirty flag makes Sync build them again.
  for (JointProxy* j : joints)
    if (j->bodyA == body.body.get() || j->bodyB == body.body.get()) {
      DestroyJointConstraint(*j);
      j->dirty = true;
    }
  RaySetOf(*body.body).Remove(*body.body);
  dynamics->removeRigidBody(body.body.get());
  body.inWorld = false;
}

// Copies the rigidbody's properties to Bullet and can be repeated at any time. The order inside
// matters, since several Bullet setters depend on the mass or change the flags.
void Simulation::ApplyBodySettings(BodyProxy& proxy) {
  if (!proxy.body) return;
  Rigidbody& rb = *proxy.owner;
  btRigidBody& b = *proxy.body;
  float dt = Time::FixedDeltaTime();
  if (dt <= 0) dt = 0.02f;
  b.setDamping(DampingFor(rb.Drag(), dt), DampingFor(rb.AngularDrag(), dt));
  // The setting is energy per mass, e = v²/2, so the speed is sqrt(2e). The default 0.005 gives
  // 0.1, used as m/s for linear and rad/s for angular speed.
  float sleep = std::sqrt(2.0f * std::max(settings.sleepThreshold, 0.0f));
  b.setSleepingThresholds(sleep, sleep);
  int flags =
      b.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  if (rb.IsKinematic()) {
    // Zero mass makes a body immovable in Bullet, but setMassProps then also sets the static flag.
    // The flags are therefore written afterwards, leaving only the kinematic one.
    b.setMassProps(0, btVector3(0, 0, 0));
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    b.setCollisionFlags(flags);
    b.setActivationState(DISABLE_DEACTIVATION);
    b.setLinearVelocity(btVector3(0, 0, 0));
    b.setAngularVelocity(btVector3(0, 0, 0));
  } else {
    b.setMassProps(std::max(rb.Mass(), 1e-7f), proxy.inertia);
    b.setCollisionFlags(flags);
    // A body that was kinematic is still in DISABLE_DEACTIVATION, and setActivationState refuses
    // to leave that state. Without forcing it, the body could not sleep again.
    if (b.getActivationState() == DISABLE_DEACTIVATION) b.forceActivationState(ACTIVE_TAG);
  }
  // Frozen axes (world): no motion along or turn about them, whatever pushes.
  const auto c = rb.Constraints();
  using RC = RigidbodyConstraints;
  const btVector3 linear(Has(c, RC::FreezePositionX) ? 0 : 1, Has(c, RC::FreezePositionY) ? 0 : 1,
                         Has(c, RC::FreezePositionZ) ? 0 : 1);
  const btVector3 angular(Has(c, RC::FreezeRotationX) ? 0 : 1, Has(c, RC::FreezeRotationY) ? 0 : 1,
                          Has(c, RC::FreezeRotationZ) ? 0 : 1);
  b.setLinearFactor(linear);
  b.setAngularFactor(angular);
  // The factors only limit later impulses, so speed already present along a frozen axis is removed
  // here.
  b.setLinearVelocity(b.getLinearVelocity() * linear);
  b.setAngularVelocity(b.getAngularVelocity() * angular);
  // Continuous: a step that moves the body more than half its smallest size is swept with a
  // sphere inside it, and the body stops at the first hit (see SweepFastBodies; Bullet's own
  // sweep skips compound shapes, which every body here has).
  if (rb.CollisionDetectionMode() != CollisionDetectionMode::Discrete && proxy.compound &&
      proxy.compound->getNumChildShapes() > 0) {
    btVector3 lo, hi;
    proxy.compound->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 size = hi - lo;
    const float half = 0.5f * std::min({size.x(), size.y(), size.z()});
    // For a 1 m cube half is 0.5, so the sweep starts once a step covers more than 0.25 m, and the
    // sphere has radius 0.4. The lower limits keep very thin bodies from getting a zero threshold,
    // which would turn sweeping off.
    b.setCcdMotionThreshold(std::max(half * 0.5f, 1e-3f));
    b.setCcdSweptSphereRadius(std::max(half * 0.8f, 1e-3f));
  } else {
    b.setCcdMotionThreshold(0);
    b.setCcdSweptSphereRadius(0);
  }
  // Mass and inertia may have changed above, and the world-space tensor is derived from them.
  b.updateInertiaTensor();
  if (rb.UseGravity()) {
    // Bullet gives the world's gravity to bodies as they are added unless this flag is set, so a
    // body without gravity needs both the flag and a zero vector. setGravity stores a force scaled
    // by mass and so must follow setMassProps.
    b.setFlags(b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    b.setGravity(ToBt(settings.gravity));
  } else {
    b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b.setGravity(btVector3(0, 0, 0));
  }
}

// Builds the body's shape from its children around their common centre of mass, because Bullet
// takes a body's origin as its centre of mass and its inertia as diagonal there.
void Simulation::RebuildCompound(BodyProxy& proxy) {
  Rigidbody& rb = *proxy.owner;
  Transform& t = rb.transform();
  bool wasIn = proxy.inWorld;
  RemoveBodyFromWorld(proxy);
  btTransform pose = MakeTransform(t.Position(), t.Rotation());
  btTransform poseInv = pose.inverse();
  auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(proxy.children.size()));
  float mass = std::max(rb.Mass(), 1e-7f);
  btVector3 inertia(mass / 6, mass / 6, mass / 6);  // a unit cube when there is no shape
  btTransform offset = btTransform::getIdentity();
  if (!proxy.children.empty()) {
    btCompoundShape relative(false, static_cast<int>(proxy.children.size()));
    std::vector<btScalar> masses;
    float total = 0;
    // Mass is shared out by volume: 3 kg over volumes 1 and 2 gives 1 kg and 2 kg. The small floor
    // keeps flat shapes from making the total zero.
    for (ColliderProxy* c : proxy.children) total += std::max(ShapeVolume(c->geometry), 1e-9f);
    for (ColliderProxy* c : proxy.children) {
      // Children are first laid out relative to the rigidbody's transform, using the frame that
      // was last computed for each collider.
      relative.addChildShape(poseInv * c->frame, c->shape.get());
      masses.push_back(mass * std::max(ShapeVolume(c->geometry), 1e-9f) / total);
    }
    // Yields the centre of mass with the principal axes as offset, and the inertia about them. The
    // children are then moved by its inverse, so the compound is centred on its own origin.
    relative.calculatePrincipalAxisTransform(masses.data(), offset, inertia);
    btTransform offsetInv = offset.inverse();
    for (size_t i = 0; i < proxy.children.size(); ++i) {
      compound->addChildShape(offsetInv * relative.getChildTransform(static_cast<int>(i)),
                              proxy.children[i]->shape.get());
      proxy.children[i]->childIndex = static_cast<int>(i);
    }
  }
  proxy.offset = offset;
  proxy.inertia = inertia;
  if (!proxy.body) {
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, compound.get(), inertia);
    proxy.body = std::make_unique<btRigidBody>(info);
    proxy.tag = ObjectTag{nullptr, &proxy, true, rb.gameObject().Layer(), this};
    proxy.body->setUserPointer(&proxy.tag);
    // Velocity set on the rigidbody before a Bullet body existed is applied now. Later rebuilds
    // keep the velocity Bullet already has.
    proxy.body->setLinearVelocity(ToBt(Internals::StoredVelocity(rb)));
    proxy.body->setAngularVelocity(ToBt(Internals::StoredAngularVelocity(rb)));
  } else {
    proxy.body->setCollisionShape(compound.get());
  }
  // Frees the old compound, which is possible only now that the body points at the new one.
  proxy.compound = std::move(compound);
  proxy.tag.layer = rb.gameObject().Layer();
  // Needs the new compound and inertia in place, since it reads the size for sweeping and sets the
  // mass.
  ApplyBodySettings(proxy);
  // Bullet's pose is the transform's pose times the offset. For a sphere centred 1 m above its
  // transform, a transform at height 5 puts the Bullet body at height 6; WriteBack applies the
  // inverse.
  btTransform world = pose * offset;
  proxy.body->setWorldTransform(world);
  proxy.body->setInterpolationWorldTransform(world);
  proxy.seenVersion = t.PoseVersion();
  proxy.compoundDirty = false;
  if (wasIn || rb.gameObject().ActiveInHierarchy()) AddBodyToWorld(proxy);
}

void Simulation::TeleportBody(BodyProxy& proxy) {
  Transform& t = proxy.owner->transform();
  btTransform world = MakeTransform(t.Position(), t.Rotation()) * proxy.offset;
  proxy.body->setWorldTransform(world);
  // Moving the interpolation pose as well keeps Bullet from reading the jump as motion.
  proxy.body->setInterpolationWorldTransform(world);
  if (!proxy.owner->IsKinematic()) proxy.body->activate(true);
  if (proxy.inWorld) UpdateAabb(*proxy.body);
  proxy.seenVersion = t.PoseVersion();
}

void Simulation::UpdateAabb(btCollisionObject& object) {
  dynamics->updateSingleAabb(&object);
  RaySetOf(object).moved = true;
}

// The choice depends on tag->moving at the time of the call, so that field must not change between
// an object's Add and its Remove. Untagged objects count as moving.
Simulation::RaySet& Simulation::RaySetOf(const btCollisionObject& object) {
  auto* tag = static_cast<const ObjectTag*>(object.getUserPointer());
  return tag && !tag->moving ? still : moving;
}

// Runs after the layer matrix changed. Bullet keeps pairs that the filter has already judged, so
// objects are taken out and put back to have them judged again; colliders go through Unplace and
// Place in the Sync that follows.
void Simulation::ReAddAll() {
  refilter = false;
  movableStale = true;
  still.stale = moving.stale = true;
  for (ColliderProxy* c : colliders) c->placementDirty = true;
  for (BodyProxy* b : bodies)
    if (b->inWorld) {
      dynamics->removeRigidBody(b->body.get());
      dynamics->addRigidBody(b->body.get());
    }
}

// With everything set, as from Step and SyncTransforms, all colliders are compared. Otherwise only
// the movable list is walked, so a move of a static collider already placed waits for the next
// full Sync.
void Simulation::Sync(bool everything) {
  if (refilter) ReAddAll();
  for (BodyProxy* b : bodies)
    if (b->inWorld && !b->owner->gameObject().ActiveInHierarchy()) RemoveBodyFromWorld(*b);
  // Every change but a move marks the list stale, so when no pose changed anywhere since the last
  // comparison there is nothing to compare (layers are read live by queries and polled here).
  uint64_t epoch = Transform::PoseEpoch();
  bool compare = everything || movableStale || epoch != scannedEpoch;
  if (!everything && movableStale) {
    movable.clear();
    for (ColliderProxy* c : colliders)
      if (!c->isStatic || c->placementDirty) movable.push_back(c);
    movableStale = false;
  }
  // Stores the value read before the walk, so a pose that changes during it still triggers the
  // next comparison.
  if (compare) scannedEpoch = epoch;
  // Index walk: placing a collider can add others (a body's colliders) to the lists.
  std::vector<ColliderProxy*>& list = everything ? colliders : movable;
  for (size_t i = 0; compare && i < list.size(); ++i) {
    ColliderProxy& p = *list[i];
    if (!everything && p.isStatic && !p.placementDirty) continue;
    Collider& c = *p.owner;
    GameObject& go = c.gameObject();
    uint64_t version = c.transform().PoseVersion();
    // The usual way out: nothing was marked, the pose is the one last seen and the layer is the
    // same.
    if (!p.placementDirty && version == p.seenVersion && go.Layer() == p.layer) continue;
    if (!p.placementDirty) {
      Rigidbody* rb = FindBody(c);
      // A move may really be a change of parent. If the nearest body is no longer the one the
      // collider belongs to or follows, it must be placed anew.
      BodyProxy* want = rb ? Internals::ProxyOf(*rb).get() : nullptr;
      BodyProxy* have = p.body ? p.body : p.follows;
      if (want != have || go.Layer() != p.layer || go.IsStatic() != p.isStatic) p.placementDirty = true;
    }
    if (!p.placementDirty && UpdateGeometry(p)) {
      p.shapeDirty = true;
      p.placementDirty = true;
    }
    if (p.placementDirty) {
      bool wasStatic = p.isStatic;
      // Unplace first takes the proxy out of its old compound or destroys its old object, so Place
      // does not register it twice.
      Unplace(p);
      Place(p);
      if (p.isStatic != wasStatic) movableStale = true;
      continue;
    }
    p.seenVersion = version;
    if (p.object) {
      p.object->setWorldTransform(p.frame);
      if (!p.tag.moving) p.object->setInterpolationWorldTransform(p.frame);
      UpdateAabb(*p.object);
    } else if (p.body && !p.body->compoundDirty && p.childIndex >= 0 && p.body->compound &&
               p.childIndex < p.body->compound->getNumChildShapes()) {
      Transform& bt = p.body->owner->transform();
      // The child's pose within the compound. When the whole body moves, its pose and the child's
      // frame change together and this stays the same, so the compound is touched only if the
      // collider moved relative to its body.
      btTransform local =
          p.body->offset.inverse() * MakeTransform(bt.Position(), bt.Rotation()).inverse() * p.frame;
      if (!NearlyEqual(local, p.body->compound->getChildTransform(p.childIndex))) {
        p.body->compound->updateChildTransform(p.childIndex, local);
        if (p.body->inWorld) UpdateAabb(*p.body->body);
      }
    }
  }
  for (BodyProxy* b : bodies) {
    GameObject& go = b->owner->gameObject();
    if (!go.ActiveInHierarchy()) continue;
    // Comes after the collider loop because placing colliders is what marks compounds dirty. A
    // rebuild already takes over pose and layer, hence the continue.
    if (b->compoundDirty || !b->body) {
      RebuildCompound(*b);
      continue;
    }
    if (!b->inWorld) AddBodyToWorld(*b);
    if (b->tag.layer != go.Layer()) {
      b->tag.layer = go.Layer();
      // Leaving and entering again makes Bullet ask the filter about the new layer.
      RemoveBodyFromWorld(*b);
      AddBodyToWorld(*b);
    }
    // A version other than the stored one means something besides the simulation moved the
    // transform, so the body follows it.
    if (b->owner->transform().PoseVersion() != b->seenVersion) TeleportBody(*b);
  }
  for (JointProxy* j : joints)
    if (j->dirty) BuildJoint(*j);
  // Adding objects one by one unbalances the broadphase tree, so it is reorganised once more than
  // 32 have been placed.
  if (placedSinceOptimize > 32) {
    broadphase->optimize();
    placedSinceOptimize = 0;
  }
}

void Simulation::Step(float seconds) {
  Sync(true);
  for (BodyProxy* b : bodies) {
    if (!b->inWorld) continue;
    // The solver changes velocities on impact, so the speed before the step is kept for
    // relativeVelocity in the messages.
    b->preStepVelocity = FromBt(b->body->getLinearVelocity());
    if (b->owner->IsKinematic() && b->hasTarget) {
      btTransform target = MakeTransform(b->targetPosition, b->targetRotation) * b->offset;
      // The interpolation pose is left alone, unlike in TeleportBody, so Bullet derives a velocity
      // from the difference and the kinematic body pushes what it meets.
      b->body->setWorldTransform(target);
    }
  }
  // Remembers where fast bodies start, since the sweep after the step needs both ends of the path.
  std::vector<std::pair<BodyProxy*, btVector3>> fast;
  for (BodyProxy* b : bodies)
    if (b->inWorld && !b->owner->IsKinematic() && b->body->getCcdMotionThreshold() > 0)
      fast.emplace_back(b, b->body->getWorldTransform().getOrigin());
  // With zero substeps Bullet makes one step of exactly this length and carries no time over.
  dynamics->stepSimulation(seconds, 0, seconds);
  if (!fast.empty()) SweepFastBodies(fast);
  moving.moved = true;
  for (BodyProxy* b : bodies) {
    if (!b->inWorld || b->owner->IsKinematic()) continue;
    btVector3 w = b->body->getAngularVelocity();
    float max = b->owner->MaxAngularVelocity();
    // Scales the vector and keeps its axis: with a limit of 7 and a speed of 14 the factor is 0.5.
    if (w.length2() > max * max) b->body->setAngularVelocity(w * (max / w.length()));
  }
  WriteBack();
  // Must rise before contacts are collected, since a pair counts as touching only if its lastStep
  // equals this number.
  ++stepIndex;
  CollectAndDispatchContacts();
}

namespace {
// The first thing a fast body's sweep meets: not itself, not triggers, only what the pair filter
// lets it touch, and only surfaces it moves into.
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
  SweepCallback(btCollisionObject& me, const btOverlapFilterCallback& filter, const btVector3& from,
                const btVector3& to)
      : ClosestConvexResultCallback(from, to), me(me), filter(filter), motion(to - from) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    // Without a broadphase handle there is nothing to ask the pair filter with, so nothing is hit.
    if (proxy->m_clientObject == &me || !me.getBroadphaseHandle()) return false;
    return ClosestConvexResultCallback::needsCollision(proxy) &&
           filter.needBroadphaseCollision(proxy, me.getBroadphaseHandle());
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    // Returning 1 without calling the base records no hit, so the sweep goes on past triggers to
    // whatever lies behind.
    if (!r.m_hitCollisionObject->hasContactResponse()) return 1;
    const btVector3 n = normalInWorld
                            ? r.m_hitNormalLocal
                            : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    if (n.dot(motion) >= 0) return 1;  // leaving the surface
    return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
  }
  btCollisionObject& me;
  const btOverlapFilterCallback& filter;
  btVector3 motion;
};
}  // namespace

void Simulation::SweepFastBodies(const std::vector<std::pair<BodyProxy*, btVector3>>& fast) {
  for (auto& [proxy, from] : fast) {
    btRigidBody& b = *proxy->body;
    btTransform now = b.getWorldTransform();
    const btVector3 to = now.getOrigin();
    const btScalar threshold = b.getCcdMotionThreshold();
    // With a threshold of 0.25 m and steps of 0.02 s, a body at 10 m/s moves 0.2 m and is skipped,
    // while one at 60 m/s moves 1.2 m and is swept.
    if ((to - from).length2() <= threshold * threshold) continue;
    btSphereShape sphere(b.getCcdSweptSphereRadius());
    SweepCallback hit(b, *filter, from, to);
    dynamics->convexSweepTest(&sphere, btTransform(now.getBasis(), from), now, hit);
    // Starting inside something (thrown from within a capsule) is left to the contact solver.
    if (!hit.hasHit() || hit.m_closestHitFraction < 1e-4f) continue;
    // Back to where the sweep touched; the step after makes the contact and its messages. The
    // speed into the surface is gone (the sweep did the stopping), the rest is kept.
    now.setOrigin(from.lerp(to, hit.m_closestHitFraction));
    b.setWorldTransform(now);
    b.setInterpolationWorldTransform(now);
    const btVector3 n = hit.m_hitNormalWorld.normalized();
    const btVector3 v = b.getLinearVelocity();
    // The normal points away from the surface, so a negative dot product means moving into it.
    // With v = (60, -3, 0) and n = (-1, 0, 0) the dot is -60 and the result is (0, -3, 0). A body
    // already moving away keeps its velocity.
    b.setLinearVelocity(v - n * std::min<btScalar>(v.dot(n), 0));
    UpdateAabb(b);
  }
}

void Simulation::WriteBack() {
  struct Pending {
    int depth;
    BodyProxy* body;
    Vector3 position;
    Quaternion rotation;
  };
  std::vector<Pending> pending;
  for (BodyProxy* b : bodies) {
    if (!b->inWorld) continue;
    Rigidbody& rb = *b->owner;
    if (rb.IsKinematic()) {
      // Only now does the transform of a kinematic body reach its target. The target serves one
      // step and is then cleared.
      if (b->hasTarget) pending.push_back({Depth(rb.transform()), b, b->targetPosition, b->targetRotation});
      b->hasTarget = false;
      continue;
    }
    // A sleeping body has not moved, and writing its pose would only raise pose versions for
    // nothing.
    if (!b->body->isActive()) continue;
    // Takes the centre-of-mass offset out again to get the pose of the rigidbody's transform.
    btTransform pose = b->body->getWorldTransform() * b->offset.inverse();
    pending.push_back({Depth(rb.transform()), b, FromBt(pose.getOrigin()), FromBt(pose.getRotation())});
  }
  // Parents first: moving a parent moves its children's transforms.
  std::stable_sort(pending.begin(), pending.end(),
                   [](const Pending& a, const Pending& b) { return a.depth < b.depth; });
  for (auto& p : pending) p.body->owner->transform().SetPositionAndRotation(p.position, p.rotation);
  // A parent's move also bumps its children; the simulation's pose stays the truth for dynamic ones.
  for (BodyProxy* b : bodies)
    if (b->inWorld && !b->owner->IsKinematic()) b->seenVersion = b->owner->transform().PoseVersion();
  // Kinematic bodies that had a target are up to date as well. One without a target keeps its old
  // version, so if its parent moved, the next Sync carries it along through TeleportBody.
  for (auto& p : pending) p.body->seenVersion = p.body->owner->transform().PoseVersion();
}

// ---- Contacts

namespace {

enum class ContactEvent { Enter, Stay, Exit };

// A message waiting for delivery. It holds its own copy of the contact data and refers to
// colliders through Ref, because an earlier callback may destroy them or alter the pairs.
struct PendingMessage {
  ContactEvent event;
  bool trigger;
  Ref<Collider> a, b;
  std::vector<ContactPoint> points;  // a's side
  Vector3 impulseOnA;
  Vector3 relativeVelocityA;
  // Shared with the pair: for each side, whether its Enter was delivered, so that a later Exit can
  // be matched to it.
  std::shared_ptr<std::array<bool, 2>> told;
};

// Collects the behaviours on the collider's object and on its rigidbody's object if that is a
// different one. Colliders are left out, and an inactive collider object gets no messages.
void Receivers(Collider& self, std::vector<Ref<Behaviour>>& out) {
  out.clear();
  GameObject& go = self.gameObject();
  if (!go.ActiveInHierarchy()) return;
  auto add = [&](GameObject& g) {
    for (auto& c : g.Components())
      if (auto* b = c->AsBehaviour(); b && !detail::ComponentCast<Collider>(c.get())) out.emplace_back(b);
  };
  add(go);
  if (Rigidbody* rb = FindBody(self); rb && &rb->gameObject() != &go) add(rb->gameObject());
}

// Describes the contact from the receiver's side. Points are stored as side a sees them, so for
// side b the normals are reversed and the colliders swapped.
Collision MakeCollision(Collider& other, const std::vector<ContactPoint>& points, bool flip,
                        const Vector3& impulse, const Vector3& relative) {
  Collision c;
  c.collider = &other;
  c.rigidbody = FindBody(other);
  c.gameObject = &other.gameObject();
  c.transform = c.rigidbody ? &c.rigidbody->transform() : &other.transform();
  c.contacts = points;
  if (flip)
    for (auto& p : c.contacts) {
      p.normal = -p.normal;
      std::swap(p.thisCollider, p.otherCollider);
    }
  c.impulse = impulse;
  c.relativeVelocity = relative;
  return c;
}

void Deliver(World& world, const PendingMessage& m) {
  std::vector<Ref<Behaviour>> receivers;
  for (int side = 0; side < 2; ++side) {
    Collider* self = side == 0 ? m.a.get() : m.b.get();
    Collider* other = side == 0 ? m.b.get() : m.a.get();
    // The first side's callbacks may have destroyed a collider, in which case the second side
    // hears nothing.
    if (!self || !other) return;
    if (m.event == ContactEvent::Enter) (*m.told)[side] = true;
    // If an Enter broke off before reaching this side, the side must not get an Exit for it.
    if (m.event == ContactEvent::Exit && !(*m.told)[side]) continue;
    Receivers(*self, receivers);
    if (receivers.empty()) continue;
    Collision collision;
    if (!m.trigger)
      collision = side == 0 ? MakeCollision(*other, m.points, false, m.impulseOnA, m.relativeVelocityA)
                            : MakeCollision(*other, m.points, true, -m.impulseOnA, -m.relativeVelocityA);
    Ref<Collider> otherRef(other);
    for (auto& ref : receivers) {
      // Looked up again for each receiver, as the callback before may have destroyed the behaviour
      // or the other collider.
      Behaviour* b = ref.get();
      Collider* o = otherRef.get();
      if (!b || !o) continue;
      switch (m.event) {
        case ContactEvent::Enter:
          if (m.trigger)
            world.Guard(*b, "OnTriggerEnter", [&] { b->OnTriggerEnter(*o); });
          else
            world.Guard(*b, "OnCollisionEnter", [&] { b->OnCollisionEnter(collision); });
          break;
        case ContactEvent::Stay:
          if (m.trigger)
            world.Guard(*b, "OnTriggerStay", [&] { b->OnTriggerStay(*o); });
          else
            world.Guard(*b, "OnCollisionStay", [&] { b->OnCollisionStay(collision); });
          break;
        case ContactEvent::Exit:
          if (m.trigger)
            world.Guard(*b, "OnTriggerExit", [&] { b->OnTriggerExit(*o); });
          else
            world.Guard(*b, "OnCollisionExit", [&] { b->OnCollisionExit(collision); });
          break;
      }
    }
  }
}

}  // namespace

void Simulation::CollectAndDispatchContacts() {
  int manifolds = dispatcher->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
    int count = m->getNumContacts();
    if (count == 0) continue;
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    for (int k = 0; k < count; ++k) {
      const btManifoldPoint& pt = m->getContactPoint(k);
      // For compounds the contact's index names the child shape, which leads to the exact
      // collider.
      Collider* c0 = ColliderOf(o0, pt.m_index0);
      Collider* c1 = ColliderOf(o1, pt.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      bool trigger = c0->IsTrigger() || c1->IsTrigger();
      // Negative distance means overlap. At 0.005 m apart, solid colliders already count as
      // touching, but a trigger does not.
      if (pt.getDistance() > (trigger ? 0.0f : kTouchDistance)) continue;
      BodyProxy* b0 = MoverOf(*c0);
      BodyProxy* b1 = MoverOf(*c1);
      bool controller0 = c0->GetKind() == Collider::Kind::Controller;
      bool controller1 = c1->GetKind() == Collider::Kind::Controller;
      if (trigger) {
        // Triggers report only if a body or a controller is involved on at least one side.
        if (!b0 && !b1 && !controller0 && !controller1) continue;
      } else {
        if (controller0 || controller1) continue;
        bool dynamic0 = b0 && !b0->owner->IsKinematic(), dynamic1 = b1 && !b1->owner->IsKinematic();
        // Solid contacts need at least one dynamic body, so kinematic against static or kinematic
        // stays silent.
        if (!dynamic0 && !dynamic1) continue;
      }
      // Sides ordered by age, so the older collider hears first.
      bool swap = c1->InstanceId() < c0->InstanceId();
      Collider* a = swap ? c1 : c0;
      Collider* b = swap ? c0 : c1;
      auto [it, inserted] = pairs.try_emplace(PairKey(a, b));
      Pair& pair = it->second;
      if (inserted) {
        pair.a = a;
        pair.b = b;
        pair.rawA = a;
        pair.rawB = b;
        pair.trigger = trigger;
        pair.entered = true;
      }
      // The first point found in this step clears last step's data; further points of the same
      // pair, even from another manifold, then add to it.
      if (pair.lastStep != stepIndex) {
        pair.lastStep = stepIndex;
        pair.points.clear();
        pair.impulseOnA = Vector3::zero;
        BodyProxy* ba = swap ? b1 : b0;
        BodyProxy* bb = swap ? b0 : b1;
        Vector3 va = ba && ba->inWorld ? ba->preStepVelocity : Vector3::zero;
        Vector3 vb = bb && bb->inWorld ? bb->preStepVelocity : Vector3::zero;
        pair.relativeVelocityA = va - vb;
      }
      // A trigger pair needs only its lastStep updated; it carries no points or impulse.
      if (trigger) continue;
      Vector3 normalOnB = FromBt(pt.m_normalWorldOnB);
      // Bullet's normal points from its second object towards its first. It is turned when the
      // sides were swapped, so it points towards a.
      Vector3 towardA = swap ? -normalOnB : normalOnB;
      Vector3 mid = (FromBt(pt.getPositionWorldOnA()) + FromBt(pt.getPositionWorldOnB())) * 0.5f;
      pair.points.push_back({mid, towardA, pt.getDistance(), a, b});
      pair.impulseOnA += towardA * pt.getAppliedImpulse();
    }
  }
  std::vector<PendingMessage> messages;
  for (auto it = pairs.begin(); it != pairs.end();) {
    Pair& p = it->second;
    // A pair with a destroyed collider is dropped without a message.
    if (!p.a || !p.b) {
      it = pairs.erase(it);
      continue;
    }
    // A pair first touching in step 5 gives Enter then, Stay in step 6, and Exit in step 7 if no
    // contact is found. Messages are only gathered here, because callbacks may remove colliders
    // and so change pairs during this loop.
    if (p.lastStep == stepIndex) {
      messages.push_back({p.entered ? ContactEvent::Enter : ContactEvent::Stay, p.trigger, p.a, p.b, p.points,
                          p.impulseOnA, p.relativeVelocityA, p.told});
      p.entered = false;
      ++it;
    } else {
      messages.push_back({ContactEvent::Exit, p.trigger, p.a, p.b, {}, Vector3::zero, Vector3::zero, p.told});
      it = pairs.erase(it);
    }
  }
  // Enter and stay in the order pairs were found would depend on hashing; sort for determinism.
  std::stable_sort(messages.begin(), messages.end(), [](const PendingMessage& x, const PendingMessage& y) {
    auto kx = std::make_pair(x.a->InstanceId(), x.b->InstanceId());
    auto ky = std::make_pair(y.a->InstanceId(), y.b->InstanceId());
    return kx < ky;
  });
  // Saved and restored, so that a dispatch started from inside a callback does not clear the flag
  // for the outer one.
  bool nested = dispatching;
  dispatching = true;
  for (auto& m : messages) Deliver(world, m);
  dispatching = nested;
}

void Simulation::EndPairsOf(Collider& collider) {
  std::vector<PendingMessage> messages;
  for (auto it = pairs.begin(); it != pairs.end();) {
    Pair& p = it->second;
    // Compares raw pointers, since the Refs may already be empty when the collider is being
    // destroyed.
    if (p.rawA == &collider || p.rawB == &collider) {
      if (p.a && p.b)
        messages.push_back(
            {ContactEvent::Exit, p.trigger, p.a, p.b, {}, Vector3::zero, Vector3::zero, p.told});
      it = pairs.erase(it);
    } else {
      ++it;
    }
  }
  // Sent after the loop, since a callback may end other pairs and change the map.
  for (auto& m : messages) Deliver(world, m);
}

bool Simulation::Accepts(const Collider& c, int layerMask, QueryTriggerInteraction triggers) const {
  // The object's layer now, not the one seen at the last sync: a layer change needs no move.
  int layer = c.gameObject().Layer();
  // Unsigned, so that a mask of -1 selects all 32 layers. A mask of 8 accepts layer 3 only.
  if (!((static_cast<uint32_t>(layerMask) >> layer) & 1u)) return false;
  if (!c.IsTrigger()) return true;
  return triggers == QueryTriggerInteraction::Collide ||
         (triggers == QueryTriggerInteraction::UseGlobal && settings.queriesHitTriggers);
}

}  // namespace physics_detail

// ---- PhysicsWorld

using physics_detail::Simulation;

PhysicsWorld::PhysicsWorld(World& world) : sim(std::make_unique<Simulation>(world, *this)) {}

PhysicsWorld::~PhysicsWorld() {
  auto& registry = physics_detail::Registry();
  // Reads the world through sim, so it must come before the reset. An entry that belongs to
  // another PhysicsWorld is left alone.
  if (auto it = registry.find(&sim->world); it != registry.end() && it->second == this) registry.erase(it);
  sim.reset();
}

World& PhysicsWorld::GetWorld() const { return sim->world; }
const PhysicsSettings& PhysicsWorld::Settings() const { return sim->settings; }

void PhysicsWorld::ApplySettings(const PhysicsSettings& settings) {
  // Compared before the settings are overwritten. Renewing all pairs is costly, so it is requested
  // only for a real change and left to the next Sync.
  bool matrixChanged = settings.collides != sim->settings.collides;
  sim->settings = settings;
  SetGravity(settings.gravity);
  sim->dynamics->getSolverInfo().m_numIterations = settings.solverIterations;
  for (auto* b : sim->bodies) sim->ApplyBodySettings(*b);
  if (matrixChanged) sim->refilter = true;
}

Vector3 PhysicsWorld::Gravity() const { return sim->settings.gravity; }

void PhysicsWorld::SetGravity(const Vector3& value) {
  sim->settings.gravity = value;
  sim->dynamics->setGravity(physics_detail::ToBt(value));
  for (auto* b : sim->bodies)
    if (b->body) {
      sim->ApplyBodySettings(*b);
      // A sleeping body would otherwise hang where it is and not notice the new gravity.
      b->body->activate(true);
    }
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  // Returns when the layers are already in the requested state, which avoids a needless renewal of
  // all pairs.
  if (sim->settings.LayersCollide(a, b) == !ignore) return;
  sim->settings.SetLayersCollide(a, b, !ignore);
  sim->refilter = true;
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const { return !sim->settings.LayersCollide(a, b); }

void PhysicsWorld::IgnoreCollision(Collider& a, Collider& b, bool ignore) { sim->SetIgnored(a, b, ignore); }

bool PhysicsWorld::GetIgnoreCollision(const Collider& a, const Collider& b) const {
  auto& p = physics_detail::Internals::ProxyOf(const_cast<Collider&>(a));
  // Both proxies record an ignored pair, so a's is enough. A collider without a proxy ignores
  // nothing.
  return p && p->Ignores(&b);
}
bool PhysicsWorld::QueriesHitTriggers() const { return sim->settings.queriesHitTriggers; }
void PhysicsWorld::SetQueriesHitTriggers(bool value) { sim->settings.queriesHitTriggers = value; }
void PhysicsWorld::SyncTransforms() { sim->Sync(true); }
void PhysicsWorld::Step(float seconds) { sim->Step(seconds); }
int PhysicsWorld::ColliderCount() const { return static_cast<int>(sim->colliders.size()); }
int PhysicsWorld::BodyCount() const { return static_cast<int>(sim->bodies.size()); }
// Counts pairs of colliders, triggers included, not single contact points.
int PhysicsWorld::ContactPairCount() const { return static_cast<int>(sim->pairs.size()); }

}  // namespace engine
