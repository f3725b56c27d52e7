/*
 * Turns a collider's fields and transform into world-space geometry, builds the matching Bullet
 * shape, and answers ray, nearest-point and overlap questions about one collider. ComputeGeometry
 * yields the scaled numbers, UpdateGeometry stores them with the Bullet frame and reports whether
 * the shape is out of date, and BuildShape remakes it. The queries read the stored geometry and
 * refresh nothing, so the proxy must be current before they run. Boxes, spheres and capsules are
 * solved directly from their numbers, while meshes and terrains go through their Bullet shape.
 */
#include <algorithm>
#include <cmath>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/scene/GameObject.h"

namespace engine::physics_detail {
namespace {

// Floor for extents and radii, so that a zero size or scale still gives a shape with some volume
// and no division by a zero radius.
constexpr float kMinSize = 1e-4f;

Vector3 Abs(const Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
float Max3(const Vector3& v) { return std::max({v.x, v.y, v.z}); }
Vector3 Unit(int axis) { return axis == 0 ? Vector3::right : axis == 1 ? Vector3::up : Vector3::forward; }

// The numbers a shape is built from; a change means a rebuild.
Vector3 ShapeKey(const Geometry& g, const Collider& c) {
  switch (g.kind) {
    case Collider::Kind::Box:
      return g.halfExtents;
    case Collider::Kind::Sphere:
      return {g.radius, 0, 0};
    case Collider::Kind::Capsule:
      // The direction is part of the key because turning a capsule from x to y can leave radius
      // and length equal and yet needs another Bullet class.
      return {g.radius, g.halfSegment,
              static_cast<float>(std::clamp(static_cast<const CapsuleCollider&>(c).Direction(), 0, 2))};
    case Collider::Kind::Controller:
      return {g.radius, g.halfSegment, 0};
    case Collider::Kind::Mesh:
      // Only the scale is compared; new vertices or triangles have to be announced through
      // shapeDirty.
      return g.scale;
    case Collider::Kind::Terrain:
      // A constant key: a change of grid or size cannot show here and must also come through
      // shapeDirty.
      return Vector3::zero;
  }
  return Vector3::zero;
}

Vector3 ClosestOnSegment(const Vector3& a, const Vector3& b, const Vector3& p) {
  Vector3 ab = b - a;
  float len2 = Vector3::Dot(ab, ab);
  // A segment of no length, as in a capsule no taller than its two caps, would divide by zero
  // below.
  if (len2 < 1e-12f) return a;
  float t = std::clamp(Vector3::Dot(p - a, ab) / len2, 0.0f, 1.0f);
  return a + ab * t;
}

// Real-Time Collision Detection, 5.1.5.
btVector3 ClosestOnTriangle(const btVector3& p, const btVector3& a, const btVector3& b, const btVector3& c) {
  btVector3 ab = b - a, ac = c - a, ap = p - a;
  btScalar d1 = ab.dot(ap), d2 = ac.dot(ap);
  // Each early return covers one region around the triangle: a corner when p lies beyond both of
  // its edges, or an edge when p projects onto it from outside. What is left projects onto the
  // face.
  if (d1 <= 0 && d2 <= 0) return a;
  btVector3 bp = p - b;
  btScalar d3 = ab.dot(bp), d4 = ac.dot(bp);
  if (d3 >= 0 && d4 <= d3) return b;
  btScalar vc = d1 * d4 - d3 * d2;
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
  btVector3 cp = p - c;
  btScalar d5 = ab.dot(cp), d6 = ac.dot(cp);
  if (d6 >= 0 && d5 <= d6) return c;
  btScalar vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
  btScalar va = d3 * d6 - d5 * d4;
  if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  // The three areas become weights that sum to one. With a = (0,0,0), b = (4,0,0), c = (0,4,0) and
  // p = (1,1,5), va is 128 and vb and vc are 64, so the weights of b and c are 0.25 and the result
  // is (1,1,0).
  btScalar denom = 1 / (va + vb + vc);
  return a + ab * (vb * denom) + ac * (vc * denom);
}

// Keeps the nearest point over all triangles Bullet hands in. best2 starts at the squared search
// radius, so it serves both as the limit and as the best so far; a point exactly on the limit is
// accepted.
struct NearestTriangle : btTriangleCallback {
  btVector3 point;
  btScalar best2;
  btVector3 bestPoint;
  bool found = false;
  NearestTriangle(const btVector3& p, btScalar maxDistance) : point(p), best2(maxDistance * maxDistance) {}
  void processTriangle(btVector3* t, int, int) override {
    btVector3 q = ClosestOnTriangle(point, t[0], t[1], t[2]);
    btScalar d2 = (q - point).length2();
    if (d2 <= best2) {
      best2 = d2;
      bestPoint = q;
      found = true;
    }
  }
};

// Nearest surface point of a mesh or terrain within `maxDistance` of a world point.
bool NearestOnConcave(ColliderProxy& proxy, const Vector3& p, float maxDistance, Vector3& out) {
  // A cast from a null pointer gives null, so this also covers a collider without a shape.
  auto* concave = dynamic_cast<btConcaveShape*>(proxy.shape.get());
  if (!concave) return false;
  // The search runs in shape space. The frame holds rotation and position only, with scale inside
  // the shape, so distances there equal world distances.
  btVector3 local = proxy.frame.invXform(ToBt(p));
  btVector3 lo, hi;
  // An unlimited search still needs finite numbers. The box diagonal plus the distance to the box
  // centre is at least as far as any triangle can be, so nothing is missed.
  if (std::isinf(maxDistance)) {
    concave->getAabb(btTransform::getIdentity(), lo, hi);
    maxDistance = (hi - lo).length() + (local - (lo + hi) * 0.5f).length();
  } else {
    btVector3 r(maxDistance, maxDistance, maxDistance);
    lo = local - r;
    hi = local + r;
  }
  NearestTriangle cb(local, maxDistance);
  concave->processAllTriangles(&cb, lo, hi);
  if (!cb.found) return false;
  out = FromBt(proxy.frame(cb.bestPoint));
  return true;
}

// Expects a unit d, which makes the leading coefficient of the quadratic 1. Only the nearer root
// is used, so a start inside gives a negative t and no hit. From (0,0,-5) along +z at a unit
// sphere in the origin, b is -5, cc is 24, disc is 1 and t is 4.
bool RaySphere(const Vector3& o, const Vector3& d, const Vector3& c, float r, float& t) {
  Vector3 oc = o - c;
  float b = Vector3::Dot(oc, d);
  float cc = Vector3::Dot(oc, oc) - r * r;
  float disc = b * b - cc;
  if (disc < 0) return false;
  t = -b - std::sqrt(disc);
  return t >= 0;
}

bool RayCapsule(const Vector3& o, const Vector3& d, const Vector3& a, const Vector3& b, float r, float& tOut,
                Vector3& normal) {
  if ((ClosestOnSegment(a, b, o) - o).SqrMagnitude() <= r * r) return false;  // starts inside
  float best = std::numeric_limits<float>::infinity();
  Vector3 ba = b - a, oa = o - a;
  float baba = Vector3::Dot(ba, ba);
  if (baba > 1e-12f) {
    float bard = Vector3::Dot(ba, d), baoa = Vector3::Dot(ba, oa), rdoa = Vector3::Dot(d, oa),
          oaoa = Vector3::Dot(oa, oa);
    // Quadratic for an endless cylinder around the segment, multiplied through by baba to avoid
    // normalizing the axis. qa falls to zero when the ray runs parallel to the axis; then only the
    // caps can be hit.
    float qa = baba - bard * bard, qb = baba * rdoa - baoa * bard,
          qc = baba * oaoa - baoa * baoa - r * r * baba;
    float h = qb * qb - qa * qc;
    if (qa > 1e-12f && h >= 0) {
      float t = (-qb - std::sqrt(h)) / qa;
      // Position of the hit along the axis, scaled so that 0 is a and baba is b. Outside that
      // range the side surface has ended and the cap spheres decide.
      float y = baoa + t * bard;
      if (t >= 0 && y > 0 && y < baba) best = t;
    }
  }
  float t;
  // Both spheres are tested whole. Their inner halves lie within the capsule, so a hit there comes
  // later than the true entry and loses to the smaller t.
  if (RaySphere(o, d, a, r, t) && t < best) best = t;
  if (RaySphere(o, d, b, r, t) && t < best) best = t;
  if (std::isinf(best)) return false;
  tOut = best;
  Vector3 p = o + d * best;
  // The direction from the nearest axis point is the outward normal on the side and on the caps
  // alike.
  normal = (p - ClosestOnSegment(a, b, p)).Normalized();
  return true;
}

bool RayBox(const Vector3& origin, const Vector3& dir, const Geometry& g, float& tOut, Vector3& normal) {
  Vector3 rel = origin - g.center;
  // Projecting onto the box axes turns the problem into one with an axis-aligned box around the
  // origin.
  Vector3 o{Vector3::Dot(rel, g.axes[0]), Vector3::Dot(rel, g.axes[1]), Vector3::Dot(rel, g.axes[2])};
  Vector3 d{Vector3::Dot(dir, g.axes[0]), Vector3::Dot(dir, g.axes[1]), Vector3::Dot(dir, g.axes[2])};
  float tmin = -std::numeric_limits<float>::infinity(), tmax = std::numeric_limits<float>::infinity();
  int axis = -1;
  float sign = 0;
  // The ray is inside the box while it is between the faces of all three axes, so the entry is the
  // latest t1 and the exit the earliest t2. With half extents of 1, a start at (-3,0,0) and
  // direction +x, the x pair gives 2 and 4: a hit at 2 with normal -x.
  for (int i = 0; i < 3; ++i) {
    float h = g.halfExtents[i];
    // Parallel to these faces: a start outside them can never get in, and one between them puts no
    // bound on t.
    if (std::fabs(d[i]) < 1e-12f) {
      if (o[i] < -h || o[i] > h) return false;
      continue;
    }
    float inv_d = 1.0f / d[i];
    float t1 = (-h - o[i]) * inv_d, t2 = (h - o[i]) * inv_d;
    float s = -1;
    // Travelling in the negative direction, the ray meets the +h face first, so the normal points
    // along the positive axis.
    if (t1 > t2) {
      std::swap(t1, t2);
      s = 1;
    }
    if (t1 > tmin) {
      tmin = t1;
      axis = i;
      sign = s;
    }
    tmax = std::min(tmax, t2);
    if (tmin > tmax) return false;
  }
  if (axis < 0 || tmin < 0) return false;  // parallel inside, or starts inside
  tOut = tmin;
  normal = g.axes[axis] * sign;
  return true;
}

bool RayConcave(ColliderProxy& proxy, const Vector3& origin, const Vector3& dir, float maxDistance, float& t,
                Vector3& normal) {
  if (!proxy.shape) return false;
  // The cap keeps the end point finite when maxDistance is infinite; a surface farther than 1e5
  // along the ray is not found.
  float len = std::min(maxDistance, 1e5f);
  btVector3 from = ToBt(origin), to = ToBt(origin + dir * len);
  btCollisionObject temp;
  temp.setCollisionShape(proxy.shape.get());
  temp.setWorldTransform(proxy.frame);
  btCollisionWorld::ClosestRayResultCallback cb(from, to);
  btTransform tf(btQuaternion::getIdentity(), from), tt(btQuaternion::getIdentity(), to);
  btCollisionWorld::rayTestSingle(tf, tt, &temp, proxy.shape.get(), proxy.frame, cb);
  // Bullet reports a fraction of the tested length. A hit practically at the origin counts as
  // none.
  if (!cb.hasHit() || cb.m_closestHitFraction * len < 1e-6f) return false;
  t = cb.m_closestHitFraction * len;
  normal = FromBt(cb.m_hitNormalWorld.normalized());
  return true;
}

}  // namespace

Geometry ComputeGeometry(const Collider& c) {
  Transform& t = c.transform();
  // Absolute scale, so that a mirrored object gets the same sizes as an unmirrored one.
  Vector3 s = Abs(t.LossyScale());
  Geometry g;
  g.kind = c.GetKind();
  g.rotation = Quaternion::identity;
  switch (g.kind) {
    case Collider::Kind::Box: {
      auto& b = static_cast<const BoxCollider&>(c);
      g.center = t.TransformPoint(b.Center());
      g.rotation = t.Rotation();
      g.halfExtents = Vector3::Max(Abs(Vector3::Scale(b.Size(), s)) * 0.5f, {kMinSize, kMinSize, kMinSize});
      for (int i = 0; i < 3; ++i) g.axes[i] = g.rotation * Unit(i);
      break;
    }
    case Collider::Kind::Sphere: {
      auto& sp = static_cast<const SphereCollider&>(c);
      g.center = t.TransformPoint(sp.Center());
      // The largest axis scale is used because the shape has to stay round: radius 0.5 under scale
      // (1,3,2) becomes 1.5.
      g.radius = std::max(std::fabs(sp.Radius()) * Max3(s), kMinSize);
      break;
    }
    case Collider::Kind::Capsule: {
      auto& cp = static_cast<const CapsuleCollider&>(c);
      int axis = std::clamp(cp.Direction(), 0, 2);
      g.center = t.TransformPoint(cp.Center());
      g.rotation = t.Rotation();
      g.axis = g.rotation * Unit(axis);
      // The two indices are the axes across the capsule; for direction 1 they are z and x. The
      // larger scale wins.
      g.radius = std::max(std::fabs(cp.Radius()) * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]), kMinSize);
      // Height includes both caps and is raised to at least the diameter, so halfSegment is not
      // negative. Height 2 with radius 0.5 gives 0.5, and height 0.6 with the same radius gives 0,
      // a sphere.
      float h = std::max(std::fabs(cp.Height()) * s[axis], 2 * g.radius);
      g.halfSegment = h * 0.5f - g.radius;
      break;
    }
    case Collider::Kind::Controller: {
      auto& cc = static_cast<const CharacterController&>(c);
      g.center = t.TransformPoint(cc.Center());
      g.radius = std::max(std::fabs(cc.Radius()) * std::max(s.x, s.z), kMinSize);
      float h = std::max(std::fabs(cc.Height()) * s.y, 2 * g.radius);
      g.halfSegment = h * 0.5f - g.radius;
      // A controller stays upright whatever the object's rotation, which is why g.rotation keeps
      // its identity value here.
      g.axis = Vector3::up;
      break;
    }
    case Collider::Kind::Mesh:
      g.center = t.Position();
      g.rotation = t.Rotation();
      g.scale = s;
      break;
    case Collider::Kind::Terrain:
      // For a terrain the centre is really its minimum corner; rotation and scale are not applied.
      g.center = t.Position();
      break;
  }
  return g;
}

bool UpdateGeometry(ColliderProxy& proxy) {
  Collider& c = *proxy.owner;
  proxy.geometry = ComputeGeometry(c);
  const Geometry& g = proxy.geometry;
  if (g.kind == Collider::Kind::Terrain) {
    auto& terrain = static_cast<const TerrainCollider&>(c);
    // Bullet centres a heightfield on its own origin, so the frame moves from the corner to the
    // middle of the terrain's volume.
    proxy.frame = btTransform(btQuaternion::getIdentity(), ToBt(g.center + terrain.Size() * 0.5f));
  } else {
    proxy.frame = MakeTransform(g.center, g.rotation);
  }
  return !(ShapeKey(g, c) == proxy.builtScale);
}

void BuildShape(ColliderProxy& proxy) {
  Collider& c = *proxy.owner;
  UpdateGeometry(proxy);
  const Geometry& g = proxy.geometry;
  // Released from user to used: the scaled shape points at the mesh shape, which points at the
  // mesh data.
  proxy.shape.reset();
  proxy.meshShape.reset();
  proxy.meshData.reset();
  switch (g.kind) {
    case Collider::Kind::Box:
      proxy.shape = std::make_unique<btBoxShape>(ToBt(g.halfExtents));
      break;
    case Collider::Kind::Sphere:
      proxy.shape = std::make_unique<btSphereShape>(g.radius);
      break;
    case Collider::Kind::Capsule: {
      int axis = std::clamp(static_cast<const CapsuleCollider&>(c).Direction(), 0, 2);
      // Bullet wants the distance between the cap centres, not the full height.
      float h = 2 * g.halfSegment;
      if (axis == 0)
        proxy.shape = std::make_unique<btCapsuleShapeX>(g.radius, h);
      else if (axis == 1)
        proxy.shape = std::make_unique<btCapsuleShape>(g.radius, h);
      else
        proxy.shape = std::make_unique<btCapsuleShapeZ>(g.radius, h);
      break;
    }
    case Collider::Kind::Controller:
      proxy.shape = std::make_unique<btCapsuleShape>(g.radius, 2 * g.halfSegment);
      break;
    case Collider::Kind::Mesh: {
      auto& mesh = static_cast<const MeshCollider&>(c);
      const auto& v = mesh.Vertices();
      // Bullet reads these arrays in place. They may be refilled here only because the shapes
      // using them are already gone, and must then stay untouched while meshData lives.
      proxy.meshVertices.clear();
      proxy.meshIndices.clear();
      for (const Vector3& p : v) proxy.meshVertices.insert(proxy.meshVertices.end(), {p.x, p.y, p.z});
      const auto& tri = mesh.Triangles();
      // Spare indices at the end are ignored, so seven indices give two triangles. A triangle with
      // an index outside the vertices is dropped, since Bullet would read past the array.
      for (size_t i = 0; i + 2 < tri.size(); i += 3) {
        bool valid = true;
        for (size_t k = 0; k < 3; ++k) valid &= tri[i + k] >= 0 && static_cast<size_t>(tri[i + k]) < v.size();
        if (valid) proxy.meshIndices.insert(proxy.meshIndices.end(), {tri[i], tri[i + 1], tri[i + 2]});
      }
      if (proxy.meshIndices.empty()) break;
      proxy.meshData = std::make_unique<btTriangleIndexVertexArray>(
          static_cast<int>(proxy.meshIndices.size() / 3), proxy.meshIndices.data(),
          3 * static_cast<int>(sizeof(int)), static_cast<int>(v.size()), proxy.meshVertices.data(),
          3 * static_cast<int>(sizeof(float)));
      proxy.meshShape = std::make_unique<btBvhTriangleMeshShape>(proxy.meshData.get(), true);
      proxy.shape = std::make_unique<btScaledBvhTriangleMeshShape>(proxy.meshShape.get(), ToBt(g.scale));
      break;
    }
    case Collider::Kind::Terrain: {
      auto& terrain = static_cast<const TerrainCollider&>(c);
      if (!terrain.HasValidGrid()) break;
      int nx = terrain.ResolutionX(), nz = terrain.ResolutionZ();
      // Rows run along x, with z choosing the row, as Bullet expects for a y-up field. The buffer
      // belongs to the proxy because the shape keeps only a pointer to it.
      proxy.terrainHeights.resize(static_cast<size_t>(nx) * static_cast<size_t>(nz));
      for (int z = 0; z < nz; ++z)
        for (int x = 0; x < nx; ++x)
          proxy.terrainHeights[static_cast<size_t>(z * nx + x)] = terrain.Sample(x, z);
      Vector3 size = terrain.Size();
      auto shape = std::make_unique<btHeightfieldTerrainShape>(nx, nz, proxy.terrainHeights.data(), 0.0f,
                                                               std::max(size.y, kMinSize), 1, false);
      // Bullet spaces samples one unit apart, so each step is stretched to the real cell size: 5
      // samples over 8 metres have 4 cells of 2 metres.
      shape->setLocalScaling(
          btVector3(size.x / static_cast<float>(nx - 1), 1, size.z / static_cast<float>(nz - 1)));
      proxy.shape = std::move(shape);
      break;
    }
  }
  if (proxy.shape) proxy.shape->setUserPointer(&c);
  // Recorded even when no shape came out, so an empty mesh is not rebuilt on every check but waits
  // for a change.
  proxy.builtScale = ShapeKey(g, c);
  proxy.shapeDirty = false;
}

float ShapeVolume(const Geometry& g) {
  constexpr float pi = 3.14159265f;
  switch (g.kind) {
    case Collider::Kind::Box:
      return 8 * g.halfExtents.x * g.halfExtents.y * g.halfExtents.z;
    case Collider::Kind::Sphere:
      return 4.0f / 3.0f * pi * g.radius * g.radius * g.radius;
    case Collider::Kind::Capsule:
    case Collider::Kind::Controller:
      // The two caps make one whole sphere; the cylinder between them adds the rest. Meshes and
      // terrains count as zero volume.
      return 4.0f / 3.0f * pi * g.radius * g.radius * g.radius + pi * g.radius * g.radius * 2 * g.halfSegment;
    default:
      return 0;
  }
}

bool RayCollider(ColliderProxy& proxy, const Vector3& origin, const Vector3& dir, float maxDistance,
                 float& distance, Vector3& normal) {
  const Geometry& g = proxy.geometry;
  float t = 0;
  bool hit = false;
  switch (g.kind) {
    case Collider::Kind::Box:
      hit = RayBox(origin, dir, g, t, normal);
      break;
    case Collider::Kind::Sphere:
      // Catches a start exactly on the surface as well, which RaySphere would report as a hit at
      // distance 0.
      if ((origin - g.center).SqrMagnitude() <= g.radius * g.radius) return false;
      hit = RaySphere(origin, dir, g.center, g.radius, t);
      if (hit) normal = (origin + dir * t - g.center).Normalized();
      break;
    case Collider::Kind::Capsule:
    case Collider::Kind::Controller:
      hit = RayCapsule(origin, dir, g.SegmentA(), g.SegmentB(), g.radius, t, normal);
      break;
    case Collider::Kind::Mesh:
    case Collider::Kind::Terrain:
      hit = RayConcave(proxy, origin, dir, maxDistance, t, normal);
      break;
  }
  // distance is written only for an accepted hit, whereas normal may already have changed when the
  // limit rejects one.
  if (!hit || t > maxDistance) return false;
  distance = t;
  return true;
}

Vector3 ClosestPointOn(ColliderProxy& proxy, const Vector3& p) {
  const Geometry& g = proxy.geometry;
  switch (g.kind) {
    case Collider::Kind::Box: {
      Vector3 local = Quaternion::Inverse(g.rotation) * (p - g.center);
      // Clamping in box space moves only the coordinates that stick out, so an inside point stays
      // where it is.
      local = Vector3::Max(Vector3::Min(local, g.halfExtents), -g.halfExtents);
      return g.center + g.rotation * local;
    }
    case Collider::Kind::Sphere:
    case Collider::Kind::Capsule:
    case Collider::Kind::Controller: {
      Vector3 q =
          g.kind == Collider::Kind::Sphere ? g.center : ClosestOnSegment(g.SegmentA(), g.SegmentB(), p);
      Vector3 d = p - q;
      float m = d.Magnitude();
      // The division is reached only when m exceeds the radius, which is itself above zero.
      return m <= g.radius ? p : q + d * (g.radius / m);
    }
    case Collider::Kind::Terrain: {
      auto& terrain = static_cast<const TerrainCollider&>(*proxy.owner);
      Vector3 lo = g.center, hi = g.center + terrain.Size();
      // Everything beneath the surface within the terrain's outline counts as inside, however
      // deep. Other points fall through to the search over triangles.
      if (p.x >= lo.x && p.x <= hi.x && p.z >= lo.z && p.z <= hi.z && p.y <= terrain.HeightAt(p)) return p;
      [[fallthrough]];
    }
    case Collider::Kind::Mesh: {
      Vector3 out;
      // With no surface to find, the point itself is returned.
      return NearestOnConcave(proxy, p, std::numeric_limits<float>::infinity(), out) ? out : p;
    }
  }
  return p;
}

bool SphereOverlaps(ColliderProxy& proxy, const Vector3& center, float radius) {
  const Geometry& g = proxy.geometry;
  if (g.kind == Collider::Kind::Mesh || g.kind == Collider::Kind::Terrain) {
    if (g.kind == Collider::Kind::Terrain) {
      auto& terrain = static_cast<const TerrainCollider&>(*proxy.owner);
      Vector3 lo = g.center, hi = g.center + terrain.Size();
      if (center.x >= lo.x && center.x <= hi.x && center.z >= lo.z && center.z <= hi.z &&
          center.y <= terrain.HeightAt(center))
        return true;
    }
    Vector3 out;
    // Only the surface counts for a mesh: a sphere enclosed by it without touching a triangle does
    // not overlap.
    return NearestOnConcave(proxy, center, radius, out);
  }
  return (ClosestPointOn(proxy, center) - center).SqrMagnitude() <= radius * radius;
}

}  // namespace engine::physics_detail
