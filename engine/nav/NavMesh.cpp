/*
 * Answers navmesh queries for the current world by passing them to its NavWorld and Detour query.
 * Queries first look up that state through Active and fail, or for Raycast count as blocked, when
 * there is none. Points given by the caller are first snapped to the mesh with Nearest, within a
 * search box that differs by query, and results are converted to the engine's own types.
 */
#include "engine/nav/NavMesh.h"

#include <cfloat>
#include <cmath>
#include <vector>

#include "engine/base/Log.h"
#include "engine/nav/NavWorld.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

using detail::ToVector3;

// The current world's state when it has a navmesh.
detail::NavWorld* Active() {
  World* world = World::Current();
  if (!world) return nullptr;
  auto* nav = detail::NavWorld::Find(*world);
  // State without a Detour query counts as no navmesh, so callers can use Query() and Data()
  // without further checks.
  return nav && nav->Query() ? nav : nullptr;
}

constexpr int kRandomTries = 64;

}  // namespace

void NavMesh::SetData(World& world, std::shared_ptr<const NavMeshData> data) {
  detail::NavWorld::For(world).SetData(std::move(data));
}

void NavMesh::SetData(std::shared_ptr<const NavMeshData> data) {
  World* world = World::Current();
  if (!world) {
    Log::Error("NavMesh::SetData: there is no current world");
    return;
  }
  SetData(*world, std::move(data));
}

std::shared_ptr<const NavMeshData> NavMesh::Data() {
  auto* nav = Active();
  return nav ? nav->Data() : nullptr;
}

bool NavMesh::CalculatePath(const Vector3& from, const Vector3& to, NavMeshPath& path) {
  // Cleared before any early return, so a reused path does not keep corners of an earlier query.
  path.ClearCorners();
  auto* nav = Active();
  if (!nav) return false;
  std::vector<Vector3> corners;
  bool partial = false;
  if (!nav->StraightPath(from, to, corners, partial)) return false;
  path.Set(partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete, std::move(corners));
  return true;
}

bool NavMesh::SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance) {
  hit = {};
  auto* nav = Active();
  if (!nav || !(maxDistance > 0)) return false;
  dtPolyRef ref;
  Vector3 point;
  if (!nav->Nearest(source, {maxDistance, maxDistance, maxDistance}, ref, point)) return false;
  const float distance = Vector3::Distance(source, point);
  // The search covers a box, whose corners lie farther away than maxDistance. With maxDistance 2,
  // a point offset by 1.5 in x and z is in the box but about 2.12 away, so it is refused.
  if (distance > maxDistance) return false;
  hit = {point, Vector3::zero, distance, true};
  return true;
}

bool NavMesh::Raycast(const Vector3& from, const Vector3& to, NavMeshHit& hit) {
  // This preset is the answer for every early return below: blocked at the start, distance 0.
  hit = {from, Vector3::zero, 0, true};
  auto* nav = Active();
  if (!nav) return true;
  dtPolyRef startRef;
  Vector3 start;
  if (!nav->Nearest(from, detail::kPlacementExtents, startRef, start)) return true;
  float t = 0;
  float normal[3] = {0, 0, 0};
  dtPolyRef visited[detail::kMaxPathPolys];
  int visitedCount = 0;
  dtQueryFilter filter = nav->Filter();
  if (dtStatusFailed(nav->Query()->raycast(startRef, &start.x, &to.x, &filter, &t, normal, visited,
                                           &visitedCount, detail::kMaxPathPolys)))
    return true;
  // Detour sets t to FLT_MAX when no wall is met, otherwise to the fraction of the way covered.
  // From x = 0 to x = 8, t = 0.25 stops at x = 2.
  const bool blocked = t <= 1.0f;
  Vector3 end = blocked ? Vector3::LerpUnclamped(start, to, t) : to;
  // Detour's ray is flat; put the end back on the surface of the last polygon it crossed.
  if (visitedCount > 0) {
    float y;
    if (dtStatusSucceed(nav->Query()->getPolyHeight(visited[visitedCount - 1], &end.x, &y))) end.y = y;
  }
  hit.position = end;
  hit.normal = blocked ? ToVector3(normal) : Vector3::zero;
  hit.distance = Vector3::Distance(start, end);
  hit.hit = blocked;
  return blocked;
}

bool NavMesh::FindClosestEdge(const Vector3& source, NavMeshHit& hit, float maxRadius) {
  hit = {};
  auto* nav = Active();
  if (!nav) return false;
  dtPolyRef ref;
  Vector3 start;
  if (!nav->Nearest(source, detail::kPlacementExtents, ref, start)) return false;
  float distance = 0;
  float position[3], normal[3];
  if (dtStatusFailed(nav->Query()->findDistanceToWall(ref, &start.x, maxRadius, &nav->Filter(), &distance,
                                                      position, normal)))
    return false;
  // Detour reports the search radius itself when it finds no wall within it.
  if (distance >= maxRadius) return false;
  hit = {ToVector3(position), ToVector3(normal), distance, true};
  return true;
}

bool NavMesh::RandomPointInCircle(const Vector3& center, float radius, Random& rng, Vector3& result) {
  auto* nav = Active();
  if (!nav || radius < 0) return false;
  // Rejection sampling over the disc: uniform over the mesh inside it, whatever the polygon sizes.
  const float cell = nav->Data()->Settings().cellSize;
  // The probe box is one cell wide but tall, so mesh above or below the center's height is found
  // too: radius 5 and agent height 2 search 5 up and down.
  const float reach = std::max(nav->Data()->Settings().agentHeight, radius);
  for (int i = 0; i < kRandomTries; ++i) {
    const Vector2 d = rng.PointInUnitCircle() * radius;
    const Vector3 probe{center.x + d.x, center.y, center.z + d.y};
    dtPolyRef ref;
    Vector3 point;
    if (!nav->Nearest(probe, {cell, reach, cell}, ref, point)) continue;
    const float dx = point.x - probe.x, dz = point.z - probe.z;
    // Accepts only a probe with mesh straight above or below it, within 1 mm. Taking points pulled
    // in from the side would crowd results along the mesh edges.
    if (dx * dx + dz * dz < 1e-6f) {
      result = point;
      return true;
    }
  }
  dtPolyRef ref;
  Vector3 point;
  if (!nav->Nearest(center, {radius, reach, radius}, ref, point)) return false;
  const float dx = point.x - center.x, dz = point.z - center.z;
  // The box reaches past the circle at its corners, so the fallback point is checked against the
  // radius.
  if (dx * dx + dz * dz > radius * radius) return false;
  result = point;
  return true;
}

}  // namespace engine
