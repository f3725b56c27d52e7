#pragma once
// Static physics calls on the current world, in the familiar engine's form. Every query takes a
// layer mask (default: all but Ignore Raycast), a maximum distance and a trigger rule (by default
// the global one, which hits triggers). Casts that start inside a collider do not report it.
#include <limits>
#include <vector>

#include "engine/base/Quaternion.h"
#include "engine/base/Ray.h"
#include "engine/base/Vector3.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/Layers.h"

namespace engine {

class Collider;
class World;

namespace Physics {

inline constexpr int kDefaultRaycastLayers = ~(1 << LayerTable::kIgnoreRaycast);
inline constexpr int kAllLayers = ~0;
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();
using QTI = QueryTriggerInteraction;

// The world's simulation, made on first use.
PhysicsWorld& Of(World& world);

Vector3 Gravity();
void SetGravity(const Vector3& value);
void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
bool GetIgnoreLayerCollision(int layer1, int layer2);
// A pair of colliders that never collide (see PhysicsWorld::IgnoreCollision), in their world.
void IgnoreCollision(Collider& collider1, Collider& collider2, bool ignore = true);
bool GetIgnoreCollision(const Collider& collider1, const Collider& collider2);
bool QueriesHitTriggers();
void SetQueriesHitTriggers(bool value);
void SyncTransforms();

bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
             int layerMask = kDefaultRaycastLayers, QTI triggers = QTI::UseGlobal);
bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance = kInfinity,
             int layerMask = kDefaultRaycastLayers, QTI triggers = QTI::UseGlobal);
bool Raycast(const Ray& ray, float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
             QTI triggers = QTI::UseGlobal);
bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
             int layerMask = kDefaultRaycastLayers, QTI triggers = QTI::UseGlobal);
// Every hit, nearest first.
std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                   int layerMask = kDefaultRaycastLayers, QTI triggers = QTI::UseGlobal);
std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                   float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                                   QTI triggers = QTI::UseGlobal);
bool Linecast(const Vector3& start, const Vector3& end, int layerMask = kDefaultRaycastLayers,
              QTI triggers = QTI::UseGlobal);
bool Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit,
              int layerMask = kDefaultRaycastLayers, QTI triggers = QTI::UseGlobal);

bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                QTI triggers = QTI::UseGlobal);
bool SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance = kInfinity,
                int layerMask = kDefaultRaycastLayers, QTI triggers = QTI::UseGlobal);
// Every collider the sphere meets, nearest first (one hit per collider).
std::vector<RaycastHit> SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                      float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                                      QTI triggers = QTI::UseGlobal);
std::vector<RaycastHit> SphereCastAll(const Ray& ray, float radius, float maxDistance = kInfinity,
                                      int layerMask = kDefaultRaycastLayers, QTI triggers = QTI::UseGlobal);
bool CapsuleCast(const Vector3& point1, const Vector3& point2, float radius, const Vector3& direction,
                 RaycastHit& hit, float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                 QTI triggers = QTI::UseGlobal);

bool CheckSphere(const Vector3& position, float radius, int layerMask = kDefaultRaycastLayers,
                 QTI triggers = QTI::UseGlobal);
std::vector<Collider*> OverlapSphere(const Vector3& position, float radius, int layerMask = kAllLayers,
                                     QTI triggers = QTI::UseGlobal);
std::vector<Collider*> OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                  const Quaternion& orientation = Quaternion::identity,
                                  int layerMask = kAllLayers, QTI triggers = QTI::UseGlobal);

// World-space triangles of every enabled, non-trigger collider on an active object in `layers`
// that is not moved by a non-kinematic rigidbody (character controllers excluded), for building
// navigation meshes. Appends; indices are into `vertices`, three per triangle, counter-clockwise
// seen from outside in the sense that Cross(b - a, c - a) points out of the solid.
void CollectStaticGeometry(World& world, LayerMask layers, std::vector<Vector3>& vertices,
                           std::vector<int>& triangles);

}  // namespace Physics

// Makes every physics type loadable by name from scenes, prefabs and assets.
void RegisterPhysicsTypes();

}  // namespace engine
