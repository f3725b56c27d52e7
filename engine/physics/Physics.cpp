/*
 * Forwards the static physics calls to a world's simulation and turns static colliders into plain
 * triangles. Most calls go through Current to the current world and return a neutral answer when
 * there is none; the pairwise IgnoreCollision calls use the first collider's world instead. Of
 * creates the simulation when a world is first asked for and hooks its step into that world's
 * Simulate phase. CollectStaticGeometry filters the colliders and passes each to an emitter for
 * its shape, all of which append through one TriangleSink.
 */
#include "engine/physics/Physics.h"

#include <cmath>
#include <memory>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/SpringJoint.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/scene/Objects.h"
#include "engine/scene/TypeRegistration.h"
#include "engine/scene/World.h"

namespace engine {

namespace physics_detail {
// Live simulations by world; entries leave with their PhysicsWorld.
std::unordered_map<World*, PhysicsWorld*>& Registry() {
  // The map holds plain pointers and owns nothing; ownership lies with the phase handler added in
  // Of.
  static std::unordered_map<World*, PhysicsWorld*> registry;
  return registry;
}
}  // namespace physics_detail

namespace Physics {
namespace {

// Null means there is no current world. Otherwise this goes through Of, so even a getter such as
// Gravity can create the simulation.
PhysicsWorld* Current() {
  World* world = World::Current();
  return world ? &Of(*world) : nullptr;
}

}  // namespace

// Only a miss in the registry adds a phase handler, so repeated calls for a registered world don't
// make it step twice per phase.
PhysicsWorld& Of(World& world) {
  auto& registry = physics_detail::Registry();
  if (auto it = registry.find(&world); it != registry.end()) return *it->second;
  auto physics = std::make_shared<PhysicsWorld>(world);
  registry[&world] = physics.get();
  // The handler owns the simulation: it ends with the world's handler lists, after the world has
  // unloaded its scenes (and so removed every collider).
  world.AddPhaseHandler(FramePhase::Simulate, [physics] { physics->Step(Time::FixedDeltaTime()); }).Release();
  // The reference outlives the local shared_ptr because the handler's lambda captured a copy of
  // it.
  return *physics;
}

Vector3 Gravity() {
  auto* p = Current();
  // With no current world this reports a fixed default, not a value set earlier.
  return p ? p->Gravity() : Vector3{0, -9.81f, 0};
}
void SetGravity(const Vector3& value) {
  // Without a current world the value is dropped, not kept for a later one. The other setters that
  // go through Current behave the same way.
  if (auto* p = Current()) p->SetGravity(value);
}
void IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  if (auto* p = Current()) p->IgnoreLayerCollision(layer1, layer2, ignore);
}
bool GetIgnoreLayerCollision(int layer1, int layer2) {
  auto* p = Current();
  return p && p->GetIgnoreLayerCollision(layer1, layer2);
}
void IgnoreCollision(Collider& collider1, Collider& collider2, bool ignore) {
  // The world comes from collider1 alone, so this works on a world that isn't the current one. A
  // collider whose object has no world makes the call do nothing.
  if (World* world = collider1.gameObject().GetWorld())
    Of(*world).IgnoreCollision(collider1, collider2, ignore);
}
bool GetIgnoreCollision(const Collider& collider1, const Collider& collider2) {
  World* world = collider1.gameObject().GetWorld();
  return world && Of(*world).GetIgnoreCollision(collider1, collider2);
}
bool QueriesHitTriggers() {
  auto* p = Current();
  // Answers true without a world, in line with the default that queries hit triggers.
  return !p || p->QueriesHitTriggers();
}
void SetQueriesHitTriggers(bool value) {
  if (auto* p = Current()) p->SetQueriesHitTriggers(value);
}
void SyncTransforms() {
  if (auto* p = Current()) p->SyncTransforms();
}

bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
             QTI triggers) {
  auto* p = Current();
  // The null hit pointer tells the simulation that the caller wants only a yes or no.
  return p && p->Raycast(origin, direction, nullptr, maxDistance, layerMask, triggers);
}
bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
             int layerMask, QTI triggers) {
  auto* p = Current();
  return p && p->Raycast(origin, direction, &hit, maxDistance, layerMask, triggers);
}
bool Raycast(const Ray& ray, float maxDistance, int layerMask, QTI triggers) {
  return Raycast(ray.origin, ray.direction, maxDistance, layerMask, triggers);
}
bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, QTI triggers) {
  return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}
std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, int layerMask, QTI triggers) {
  return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, triggers);
}
std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                   int layerMask, QTI triggers) {
  auto* p = Current();
  return p ? p->RaycastAll(origin, direction, maxDistance, layerMask, triggers) : std::vector<RaycastHit>{};
}
bool Linecast(const Vector3& start, const Vector3& end, int layerMask, QTI triggers) {
  // The direction is passed unnormalised and the length separately: from (0,0,0) to (0,0,5) it
  // casts along (0,0,5) with a maximum of 5. The limit therefore has to be read in world units,
  // not as a multiple of the direction.
  return Raycast(start, end - start, (end - start).Magnitude(), layerMask, triggers);
}
bool Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit, int layerMask, QTI triggers) {
  return Raycast(start, end - start, hit, (end - start).Magnitude(), layerMask, triggers);
}

bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                float maxDistance, int layerMask, QTI triggers) {
  auto* p = Current();
  return p && p->SphereCast(origin, radius, direction, &hit, maxDistance, layerMask, triggers);
}
bool SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance, int layerMask,
                QTI triggers) {
  return SphereCast(ray.origin, radius, ray.direction, hit, maxDistance, layerMask, triggers);
}
std::vector<RaycastHit> SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                      float maxDistance, int layerMask, QTI triggers) {
  auto* p = Current();
  return p ? p->SphereCastAll(origin, radius, direction, maxDistance, layerMask, triggers)
           : std::vector<RaycastHit>{};
}
std::vector<RaycastHit> SphereCastAll(const Ray& ray, float radius, float maxDistance, int layerMask,
                                      QTI triggers) {
  return SphereCastAll(ray.origin, radius, ray.direction, maxDistance, layerMask, triggers);
}
bool CapsuleCast(const Vector3& point1, const Vector3& point2, float radius, const Vector3& direction,
                 RaycastHit& hit, float maxDistance, int layerMask, QTI triggers) {
  auto* p = Current();
  return p && p->CapsuleCast(point1, point2, radius, direction, &hit, maxDistance, layerMask, triggers);
}
bool CheckSphere(const Vector3& position, float radius, int layerMask, QTI triggers) {
  auto* p = Current();
  // By default this leaves out the Ignore Raycast layer while OverlapSphere takes all layers, so
  // the two can disagree about the same sphere unless a mask is given.
  return p && !p->OverlapSphere(position, radius, layerMask, triggers, true).empty();
}
std::vector<Collider*> OverlapSphere(const Vector3& position, float radius, int layerMask, QTI triggers) {
  auto* p = Current();
  return p ? p->OverlapSphere(position, radius, layerMask, triggers) : std::vector<Collider*>{};
}
std::vector<Collider*> OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                  const Quaternion& orientation, int layerMask, QTI triggers) {
  auto* p = Current();
  return p ? p->OverlapBox(center, halfExtents, orientation, layerMask, triggers) : std::vector<Collider*>{};
}

// ---- Static geometry

namespace {

// Appends to the caller's vectors through references, so both must outlive the sink. What they
// already hold is left in place.
class TriangleSink {
 public:
  TriangleSink(std::vector<Vector3>& vertices, std::vector<int>& triangles)
      : vertices(vertices), triangles(triangles) {}

  int Add(const Vector3& v) {
    vertices.push_back(v);
    // The index counts from the start of the whole output: with 100 vertices already there, the
    // first one added is 100.
    return static_cast<int>(vertices.size()) - 1;
  }
  // Orders the corners so that Cross(b - a, c - a) points along `outward`.
  void Triangle(int a, int b, int c, const Vector3& outward) {
    Vector3 n = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
    // For corners (0,0,0), (1,0,0), (0,1,0) the cross product is (0,0,1); with an outward of
    // (0,0,-1) the dot product is negative and the last two corners trade places. A dot product of
    // zero keeps the given order.
    if (Vector3::Dot(n, outward) < 0) std::swap(b, c);
    triangles.insert(triangles.end(), {a, b, c});
  }
  // For callers that already know their winding.
  void Raw(int a, int b, int c) { triangles.insert(triangles.end(), {a, b, c}); }
  // Returns a copy, so a later Add that reallocates the vector can't invalidate it.
  Vector3 At(int i) const { return vertices[i]; }

 private:
  std::vector<Vector3>& vertices;
  std::vector<int>& triangles;
};

// Gives 8 shared corners and 12 triangles.
void EmitBox(const physics_detail::Geometry& g, TriangleSink& out) {
  int corner[8];
  for (int i = 0; i < 8; ++i) {
    // Bits 0, 1 and 2 of i choose the sign of x, y and z: i = 5 is (+x, -y, +z). The face loop
    // below relies on this numbering.
    Vector3 local{(i & 1) ? g.halfExtents.x : -g.halfExtents.x, (i & 2) ? g.halfExtents.y : -g.halfExtents.y,
                  (i & 4) ? g.halfExtents.z : -g.halfExtents.z};
    corner[i] = out.Add(g.center + g.rotation * local);
  }
  // Each face: the four corners with one coordinate bit fixed, as a quad a-b-d-c.
  for (int axis = 0; axis < 3; ++axis)
    for (int side = 0; side < 2; ++side) {
      // For axis 0 the bits are 1, 2 and 4, so side 1 takes corners 1, 3, 5 and 7, the ones with
      // positive x.
      int bit = 1 << axis, u = 1 << ((axis + 1) % 3), v = 1 << ((axis + 2) % 3);
      int base = side ? bit : 0;
      int a = corner[base], b = corner[base | u], c = corner[base | v], d = corner[base | u | v];
      Vector3 n;
      n[axis] = side ? 1.0f : -1.0f;
      Vector3 outward = g.rotation * n;
      out.Triangle(a, b, d, outward);
      out.Triangle(a, d, c, outward);
    }
}

// A coarse capsule (a sphere when the segment is empty): rings of a lat-long sphere split at the
// equator and pulled apart along the axis.
void EmitRound(const physics_detail::Geometry& g, TriangleSink& out) {
  // An even ring count puts a ring exactly on the equator (r = 3), where the capsule is split. The
  // poles are single vertices, so ring[0] and ring[6] stay empty.
  constexpr int kSegments = 8, kRings = 6;  // rings from pole to pole, even
  constexpr float pi = 3.14159265f;
  Vector3 axis = g.axis.Normalized();
  // A zero axis would collapse the shape into a point, so up stands in.
  if (axis == Vector3::zero) axis = Vector3::up;
  // The cross product needs a reference that isn't nearly parallel to the axis, or it shrinks
  // towards zero. An axis of (0,1,0) therefore uses right.
  Vector3 side = std::fabs(axis.y) < 0.9f ? Vector3::Cross(axis, Vector3::up).Normalized()
                                          : Vector3::Cross(axis, Vector3::right).Normalized();
  Vector3 side2 = Vector3::Cross(axis, side);
  Vector3 a = g.center - axis * g.halfSegment, b = g.center + axis * g.halfSegment;
  int bottom = out.Add(a - axis * g.radius);
  int top = out.Add(b + axis * g.radius);
  std::vector<int> ring[kRings + 1];
  for (int r = 1; r < kRings; ++r) {
    float polar = pi * static_cast<float>(r) / kRings;  // from the bottom pole
    // Height and width of the ring about its hemisphere's centre: r = 1 is 30 degrees from the
    // pole, giving h = -0.866 and w = 0.5 times the radius; r = 3 gives h = 0 and the full radius.
    float h = -std::cos(polar) * g.radius, w = std::sin(polar) * g.radius;
    // Rings 1 to 3 belong to the lower end a, rings 4 and 5 to the upper end b.
    Vector3 base = (r * 2 <= kRings ? a : b) + axis * h;
    for (int s = 0; s < kSegments; ++s) {
      float az = 2 * pi * static_cast<float>(s) / kSegments;
      ring[r].push_back(out.Add(base + (side * std::cos(az) + side2 * std::sin(az)) * w));
    }
  }
  // The equator ring is doubled when the segment is not empty (one per hemisphere).
  int mid = kRings / 2;
  // Without a segment both hemispheres share this ring, so a sphere gets no duplicate vertices.
  std::vector<int> upperMid = ring[mid];
  if (g.halfSegment > 0) {
    upperMid.clear();
    for (int s = 0; s < kSegments; ++s)
      upperMid.push_back(out.Add(out.At(ring[mid][s]) + axis * (2 * g.halfSegment)));
  }
  auto outwardOf = [&](int i, int j, int k) {
    Vector3 c = (out.At(i) + out.At(j) + out.At(k)) / 3.0f;
    // The nearest point on the segment to the triangle's centre; outward leads away from it. For a
    // sphere the clamp leaves only a, which is then the centre.
    Vector3 q = a + axis * std::clamp(Vector3::Dot(c - a, axis), 0.0f, 2 * g.halfSegment);
    return c - q;
  };
  auto tri = [&](int i, int j, int k) { out.Triangle(i, j, k, outwardOf(i, j, k)); };
  for (int s = 0; s < kSegments; ++s) {
    // Wraps round, so segment 7 joins back to 0.
    int n = (s + 1) % kSegments;
    tri(bottom, ring[1][s], ring[1][n]);
    tri(top, ring[kRings - 1][s], ring[kRings - 1][n]);
    // Bands from ring r to r + 1, two triangles per segment. The band at r = 3 starts from
    // upperMid, not ring[3]; otherwise a capsule's upper hemisphere would stretch down over the
    // straight part.
    for (int r = 1; r < kRings - 1; ++r) {
      const std::vector<int>& lo = ring[r];
      const std::vector<int>& hi = r + 1 == mid ? ring[mid] : (r == mid ? ring[r + 1] : ring[r + 1]);
      const std::vector<int>& loRing = r == mid ? upperMid : lo;
      tri(loRing[s], hi[s], hi[n]);
      tri(loRing[s], hi[n], loRing[n]);
    }
    // The straight wall between the two equator rings. In a sphere they coincide and the triangles
    // would have no area.
    if (g.halfSegment > 0) {
      tri(ring[mid][s], upperMid[s], upperMid[n]);
      tri(ring[mid][s], upperMid[n], ring[mid][n]);
    }
  }
}

// Keeps the mesh's own winding instead of testing for an outward side, since an arbitrary mesh has
// no centre to measure from.
void EmitMesh(const MeshCollider& mesh, TriangleSink& out) {
  const Matrix4x4& m = mesh.transform().LocalToWorldMatrix();
  Vector3 s = mesh.transform().LossyScale();
  // An odd number of negative scales turns the winding inside out: (-1,1,1) has product -1 and is
  // mirrored, (-1,-1,1) has product 1 and is not.
  bool mirrored = s.x * s.y * s.z < 0;
  const auto& v = mesh.Vertices();
  const auto& t = mesh.Triangles();
  int base = -1;
  // Leftover indices that don't fill a triangle are ignored: 7 indices give 2 triangles.
  for (size_t i = 0; i + 2 < t.size(); i += 3) {
    bool valid = true;
    // One index that is negative or past the end drops its triangle only; the rest of the mesh is
    // still emitted.
    for (size_t k = 0; k < 3; ++k) valid &= t[i + k] >= 0 && static_cast<size_t>(t[i + k]) < v.size();
    if (!valid) continue;
    // Vertices are added at the first valid triangle, so a mesh without one leaves the output
    // untouched. A valid index also proves that v[0] exists. The whole list is copied, which keeps
    // base + t[i] correct.
    if (base < 0) {
      base = static_cast<int>(out.Add(m.MultiplyPoint3x4(v[0])));
      for (size_t k = 1; k < v.size(); ++k) out.Add(m.MultiplyPoint3x4(v[k]));
    }
    if (mirrored)
      out.Raw(base + t[i], base + t[i + 2], base + t[i + 1]);
    else
      out.Raw(base + t[i], base + t[i + 1], base + t[i + 2]);
  }
}

void EmitTerrain(const TerrainCollider& terrain, TriangleSink& out) {
  // Comes before the divisions by nx - 1 and nz - 1 below.
  if (!terrain.HasValidGrid()) return;
  // Only the position is used; the object's rotation and scale have no effect on the emitted
  // terrain.
  Vector3 corner = terrain.transform().Position();
  int nx = terrain.ResolutionX(), nz = terrain.ResolutionZ();
  // Samples sit on the cell edges, so 5 samples across a size of 100 make 4 cells of 25.
  float cx = terrain.Size().x / static_cast<float>(nx - 1),
        cz = terrain.Size().z / static_cast<float>(nz - 1);
  int base = -1;
  for (int z = 0; z < nz; ++z)
    for (int x = 0; x < nx; ++x) {
      int i = out.Add(corner +
                      Vector3{static_cast<float>(x) * cx, terrain.Sample(x, z), static_cast<float>(z) * cz});
      if (base < 0) base = i;
    }
  // Vertices were added row by row along x, so with nx = 4 the sample (1, 2) is base + 9.
  auto at = [&](int x, int z) { return base + z * nx + x; };
  // Same split as the collision shape: the diagonal from (x, z + 1) to (x + 1, z).
  for (int z = 0; z + 1 < nz; ++z)
    for (int x = 0; x + 1 < nx; ++x) {
      // On flat ground the edges (0,0,cz) and (cx,0,0) have the cross product (0, cz * cx, 0),
      // which points up for positive sizes, so Raw can keep the order.
      out.Raw(at(x, z), at(x, z + 1), at(x + 1, z));
      out.Raw(at(x + 1, z), at(x, z + 1), at(x + 1, z + 1));
    }
}

}  // namespace

void CollectStaticGeometry(World& world, LayerMask layers, std::vector<Vector3>& vertices,
                           std::vector<int>& triangles) {
  TriangleSink out(vertices, triangles);
  detail::CollectAll(world, false, [&](GameObject& object) {
    if (!layers.Contains(object.Layer())) return;
    for (Collider* c : object.GetComponents<Collider>()) {
      if (!c->Enabled() || c->IsTrigger() || c->GetKind() == Collider::Kind::Controller) continue;
      // The body may sit on a parent, which makes this collider part of a moving compound.
      // Colliders under a kinematic body are kept.
      if (Rigidbody* body = object.GetComponentInParent<Rigidbody>(); body && !body->IsKinematic()) continue;
      // Used by the box and round emitters; mesh and terrain read the collider's transform
      // themselves.
      physics_detail::Geometry g = physics_detail::ComputeGeometry(*c);
      switch (c->GetKind()) {
        case Collider::Kind::Box:
          EmitBox(g, out);
          break;
        case Collider::Kind::Sphere:
        case Collider::Kind::Capsule:
          // A zero segment makes EmitRound build a plain sphere.
          if (c->GetKind() == Collider::Kind::Sphere) g.halfSegment = 0;
          EmitRound(g, out);
          break;
        case Collider::Kind::Mesh:
          EmitMesh(static_cast<MeshCollider&>(*c), out);
          break;
        case Collider::Kind::Terrain:
          EmitTerrain(static_cast<TerrainCollider&>(*c), out);
          break;
        // Already skipped above; listed so that the switch names each kind.
        case Collider::Kind::Controller:
          break;
      }
    }
  });
}

}  // namespace Physics

// Data refers to these types by the strings, as in "type": "PhysicMaterial", so a string has to
// stay the same even if its class is renamed. Joint itself is absent: its constructor is protected
// and only its subclasses are created.
void RegisterPhysicsTypes() {
  RegisterType<BoxCollider>("BoxCollider");
  RegisterType<SphereCollider>("SphereCollider");
  RegisterType<CapsuleCollider>("CapsuleCollider");
  RegisterType<MeshCollider>("MeshCollider");
  RegisterType<TerrainCollider>("TerrainCollider");
  RegisterType<CharacterController>("CharacterController");
  RegisterType<Rigidbody>("Rigidbody");
  RegisterType<SpringJoint>("SpringJoint");
  RegisterType<CharacterJoint>("CharacterJoint");
  RegisterType<FixedJoint>("FixedJoint");
  RegisterType<ConfigurableJoint>("ConfigurableJoint");
  RegisterType<PhysicMaterial>("PhysicMaterial");
}

}  // namespace engine
