#pragma once
// The simulation of one World: Bullet's dynamics world, the colliders and bodies in it, the
// contact pairs and the queries. Made on demand by Physics::Of(world) and kept until the world
// ends; it steps inside each of the world's physics steps (FramePhase::Simulate).
#include <memory>
#include <vector>

#include "engine/base/Quaternion.h"
#include "engine/base/Vector3.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;
class World;

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

namespace physics_detail {
struct Internals;
class Simulation;
}  // namespace physics_detail

class PhysicsWorld {
 public:
  explicit PhysicsWorld(World& world);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  World& GetWorld() const;
  const PhysicsSettings& Settings() const;
  void ApplySettings(const PhysicsSettings& settings);

  Vector3 Gravity() const;
  void SetGravity(const Vector3& value);
  void IgnoreLayerCollision(int a, int b, bool ignore);
  bool GetIgnoreLayerCollision(int a, int b) const;
  // These two colliders never collide (contacts, triggers, continuous sweeps), whatever their
  // layers: a shooter's own colliders and its projectile. Forgotten when either is disabled.
  void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
  bool GetIgnoreCollision(const Collider& a, const Collider& b) const;
  bool QueriesHitTriggers() const;
  void SetQueriesHitTriggers(bool value);

  // Brings moved transforms into the simulation; queries and steps do it themselves.
  void SyncTransforms();
  // One simulation step of `seconds`, then the contact messages.
  void Step(float seconds);

  // Directions need not be unit length. maxDistance may be infinite.
  bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit, float maxDistance,
               int layerMask, QueryTriggerInteraction triggers);
  std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                     int layerMask, QueryTriggerInteraction triggers);
  bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit* hit,
                  float maxDistance, int layerMask, QueryTriggerInteraction triggers);
  std::vector<RaycastHit> SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                        float maxDistance, int layerMask, QueryTriggerInteraction triggers);
  bool CapsuleCast(const Vector3& point1, const Vector3& point2, float radius, const Vector3& direction,
                   RaycastHit* hit, float maxDistance, int layerMask, QueryTriggerInteraction triggers);
  std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, int layerMask,
                                       QueryTriggerInteraction triggers, bool firstOnly = false);
  std::vector<Collider*> OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                    const Quaternion& rotation, int layerMask,
                                    QueryTriggerInteraction triggers);

  // Counts for tests and tools.
  int ColliderCount() const;
  int BodyCount() const;
  int ContactPairCount() const;

 private:
  friend struct physics_detail::Internals;
  std::unique_ptr<physics_detail::Simulation> sim;
};

}  // namespace engine
