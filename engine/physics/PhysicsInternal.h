#pragma once
// Bullet side of the physics layer; included by the layer's own sources only.
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkConvexCast.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/base/Quaternion.h"
#include "engine/base/Vector3.h"
#include "engine/physics/BoxTree.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Ref.h"

namespace engine {
class World;
class Transform;
}  // namespace engine

namespace engine::physics_detail {

inline btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform MakeTransform(const Vector3& p, const Quaternion& q) {
  return btTransform(ToBt(q), ToBt(p));
}

class Simulation;
struct BodyProxy;

// World-space description of a collider's shape, refreshed when its transform changes.
struct Geometry {
  Collider::Kind kind = Collider::Kind::Box;
  Vector3 center;                // box, sphere, capsule, controller: the shape's middle; mesh: object origin
  Quaternion rotation;           // box, capsule, mesh: the object's rotation; others identity
  Vector3 halfExtents;           // box
  Vector3 axes[3];               // box: the object's x, y and z axes in world space (for rays)
  float radius = 0;              // sphere, capsule, controller
  float halfSegment = 0;         // capsule, controller: half the distance between the cap centres
  Vector3 axis = Vector3::up;    // capsule, controller: world direction of the segment
  Vector3 scale = Vector3::one;  // mesh: absolute lossy scale
  Vector3 SegmentA() const { return center - axis * halfSegment; }
  Vector3 SegmentB() const { return center + axis * halfSegment; }
};

// What a btCollisionObject's user pointer points at.
struct ObjectTag {
  Collider* collider = nullptr;  // a collider with its own object
  BodyProxy* body = nullptr;     // a rigidbody's compound, or the body a follower moves with
  bool moving = false;           // moved by a body or a controller (static pairs are skipped)
  int layer = 0;
  const Simulation* sim = nullptr;
};

struct ColliderProxy {
  explicit ColliderProxy(Collider& owner) : owner(&owner) {}
  ~ColliderProxy();

  Collider* owner;
  Simulation* sim = nullptr;  // set while registered
  size_t slot = 0;            // index in the simulation's collider list

  // Shape, built lazily; the scale it was built for.
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btTriangleIndexVertexArray> meshData;
  std::unique_ptr<btBvhTriangleMeshShape> meshShape;  // unscaled mesh under the scaled shape
  std::vector<float> meshVertices;
  std::vector<int> meshIndices;
  std::vector<float> terrainHeights;
  bool shapeDirty = true;
  Vector3 builtScale = Vector3::zero;

  Geometry geometry;
  btTransform frame = btTransform::getIdentity();  // shape frame in world space
  uint64_t seenVersion = ~uint64_t{0};
  int layer = 0;
  bool isStatic = false;  // the object is marked static
  // The body a hit on this collider reports, kept while neither its pose version nor the
  // simulation's set of bodies changed (looking it up walks the hierarchy's components).
  Rigidbody* hitBody = nullptr;
  uint64_t hitBodyPose = ~uint64_t{0};
  uint64_t hitBodyBodies = ~uint64_t{0};

  // Placement: its own collision object, or a child of a rigidbody's compound.
  bool placed = false;
  bool placementDirty = true;
  std::unique_ptr<btCollisionObject> object;
  ObjectTag tag;
  BodyProxy* body = nullptr;     // compound member of this body
  BodyProxy* follows = nullptr;  // own object moved with this body (triggers, meshes)
  int childIndex = -1;

  // Colliders this one never touches (both sides list each other); cleared when it leaves the
  // simulation, so a pooled projectile starts clean.
  std::vector<Ref<Collider>> ignored;
  bool Ignores(const Collider* other) const {
    for (auto& r : ignored)
      if (r.get() == other) return true;
    return false;
  }
};

struct BodyProxy {
  explicit BodyProxy(Rigidbody& owner) : owner(&owner) {}
  ~BodyProxy();

  Rigidbody* owner;
  Simulation* sim = nullptr;
  bool registered = false;  // between Awake and OnDestroy
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  ObjectTag tag;
  std::vector<ColliderProxy*> children;             // compound order
  btTransform offset = btTransform::getIdentity();  // centre-of-mass frame in the object's frame
  bool inWorld = false;
  bool compoundDirty = true;
  uint64_t seenVersion = ~uint64_t{0};
  bool hasTarget = false;  // kinematic MovePosition/MoveRotation pending
  Vector3 targetPosition;
  Quaternion targetRotation;
  Vector3 preStepVelocity;
  btVector3 inertia{0, 0, 0};
};

struct JointProxy {
  explicit JointProxy(Joint& owner) : owner(&owner) {}
  ~JointProxy();
  Joint* owner;
  Simulation* sim = nullptr;
  bool dirty = true;
  std::unique_ptr<btTypedConstraint> constraint;
  std::unique_ptr<btActionInterface> action;
  btRigidBody* bodyA = nullptr;
  btRigidBody* bodyB = nullptr;
  Vector3 worldConnectedAnchor;  // when there is no connected body
};

// Friend of the public classes: reaches their private state for the simulation.
struct Internals {
  static std::unique_ptr<ColliderProxy>& ProxyOf(Collider& c) { return c.proxy; }
  static std::unique_ptr<BodyProxy>& ProxyOf(Rigidbody& b) { return b.proxy; }
  static std::unique_ptr<JointProxy>& ProxyOf(Joint& j) { return j.proxy; }
  static Simulation& SimOf(PhysicsWorld& w) { return *w.sim; }
  static Vector3& StoredVelocity(Rigidbody& b) { return b.velocity; }
  static Vector3& StoredAngularVelocity(Rigidbody& b) { return b.angularVelocity; }
  static CollisionFlags Move(CharacterController& controller, const Vector3& motion);
  static float& FallSpeed(CharacterController& c) { return c.fallSpeed; }
};

// World-space geometry of a collider from its fields and transform.
Geometry ComputeGeometry(const Collider& collider);
// Builds (or rebuilds) the shape for the collider's current fields and scale.
void BuildShape(ColliderProxy& proxy);
// Recomputes the world geometry and frame from the collider's transform; returns whether the scale
// changed so that the shape must be rebuilt.
bool UpdateGeometry(ColliderProxy& proxy);
// Volume for mass distribution.
float ShapeVolume(const Geometry& g);

// Analytic queries on one collider's world geometry (meshes and terrains go through Bullet).
bool RayCollider(ColliderProxy& proxy, const Vector3& origin, const Vector3& dir, float maxDistance,
                 float& distance, Vector3& normal);
Vector3 ClosestPointOn(ColliderProxy& proxy, const Vector3& point);
bool SphereOverlaps(ColliderProxy& proxy, const Vector3& center, float radius);

// The collider a contact or query result refers to: the object's own, or a compound's child.
Collider* ColliderOf(const btCollisionObject* object, int childIndex);

// The registered rigidbody that moves this collider (on its object or a parent).
Rigidbody* FindBody(const Collider& collider);
// FindBody for a query's hit, remembered on the collider's proxy.
Rigidbody* HitBody(Collider& collider);

class Simulation {
 public:
  Simulation(World& world, PhysicsWorld& owner);
  ~Simulation();

  World& world;
  PhysicsWorld& owner;
  PhysicsSettings settings;

  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> dynamics;
  std::unique_ptr<btOverlapFilterCallback> filter;

  std::vector<ColliderProxy*> colliders;
  // Colliders on objects not marked static: all a query's sync looks at. Rebuilt when stale.
  std::vector<ColliderProxy*> movable;
  bool movableStale = true;
  std::vector<BodyProxy*> bodies;
  uint64_t bodiesVersion = 0;  // raised when a body registers or leaves
  std::vector<JointProxy*> joints;
  bool refilter = false;                 // the layer matrix changed: re-add everything
  int placedSinceOptimize = 0;           // many insertions leave the broadphase tree unbalanced
  uint64_t scannedEpoch = ~uint64_t{0};  // Transform::PoseEpoch() when the colliders were last compared

  // Trees for rays over Bullet's collision objects: what stays put (colliders without a body) apart
  // from what moves (bodies, their followers, controllers), so a step only refits the second.
  // Members coming and going one by one (shots, pickups, effects) do not rebuild the tree over
  // all of them: newcomers wait in a small tree of their own, leavers leave a null slot, and the
  // whole set is rebuilt once either grows.
  struct RaySet {
    std::vector<const btCollisionObject*> objects;  // null where a member left since the build
    std::vector<BoxTree::Box> boxes;
    BoxTree tree;
    std::vector<const btCollisionObject*> recent;  // came since the build
    std::vector<BoxTree::Box> recentBoxes;
    BoxTree recentTree;
    size_t gone = 0;           // null slots in `objects`
    bool stale = true;         // rebuild from the simulation's objects
    bool recentStale = false;  // `recent` changed: rebuild its tree
    bool moved = false;        // members moved: refit
    int refits = 0;            // since the last build (refitting loosens the tree)
    void Add(const btCollisionObject& object);
    void Remove(const btCollisionObject& object);
  };
  RaySet still, moving;

  // Contact pairs alive after the last step.
  struct Pair {
    Ref<Collider> a, b;
    Collider* rawA = nullptr;
    Collider* rawB = nullptr;
    bool trigger = false;
    int64_t lastStep = -1;
    bool entered = false;
    std::vector<ContactPoint> points;  // from a's side
    Vector3 impulseOnA;
    Vector3 relativeVelocityA;
    // Which sides heard the enter: an exit goes only to those.
    std::shared_ptr<std::array<bool, 2>> told = std::make_shared<std::array<bool, 2>>();
  };
  std::unordered_map<uint64_t, Pair> pairs;
  int64_t stepIndex = 0;
  bool dispatching = false;

  void AddCollider(ColliderProxy& proxy);
  void RemoveCollider(ColliderProxy& proxy);
  void AddBody(BodyProxy& proxy);
  void RemoveBody(BodyProxy& proxy);
  void AddJoint(JointProxy& proxy);
  void RemoveJoint(JointProxy& proxy);

  // Moves what changed into Bullet. `everything` also looks at objects marked static.
  void Sync(bool everything);
  void Step(float seconds);

  void Place(ColliderProxy& proxy);
  void Unplace(ColliderProxy& proxy);
  void RebuildCompound(BodyProxy& body);
  void AddBodyToWorld(BodyProxy& body);
  void RemoveBodyFromWorld(BodyProxy& body);
  void ApplyBodySettings(BodyProxy& body);
  void TeleportBody(BodyProxy& body);
  void BuildJoint(JointProxy& joint);
  void DestroyJointConstraint(JointProxy& joint);
  void WriteBack();
  // Stops bodies with continuous collision that passed through something during the step
  // (each with its position before the step).
  void SweepFastBodies(const std::vector<std::pair<BodyProxy*, btVector3>>& fast);
  void CollectAndDispatchContacts();
  void EndPairsOf(Collider& collider);
  void ReAddAll();
  // Bullet's bounds of an object after it moved; the ray trees learn of it.
  void UpdateAabb(btCollisionObject& object);
  RaySet& RaySetOf(const btCollisionObject& object);
  // Brings the ray trees up to date; queries call it after Sync.
  void PrepareRays();

  // Query filtering.
  bool Accepts(const Collider& c, int layerMask, QueryTriggerInteraction triggers) const;

  // Per-pair ignores. `ignoredPairs` counts live pairs so the filters skip the lookup when none.
  int ignoredPairs = 0;
  void SetIgnored(Collider& a, Collider& b, bool ignore);
  void ForgetIgnores(ColliderProxy& proxy);
  // Whether every collider pair between two broadphase objects is ignored.
  bool ObjectsIgnored(const btCollisionObject* a, const btCollisionObject* b) const;
};

// Every registered collider reachable from a broadphase object.
template <class F>
void ForEachCollider(const btCollisionObject* object, F&& f) {
  auto* tag = static_cast<ObjectTag*>(object->getUserPointer());
  if (!tag) return;
  if (tag->collider) {
    f(*Internals::ProxyOf(*tag->collider));
  } else if (tag->body) {
    for (ColliderProxy* c : tag->body->children) f(*c);
  }
}

}  // namespace engine::physics_detail
