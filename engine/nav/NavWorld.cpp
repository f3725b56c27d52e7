/*
 * Runs navigation for a world: it finds or creates the per-world state, swaps navmeshes, answers
 * nearest-point and path queries, and steps the crowd once per frame. Changing the mesh rebuilds
 * the query and crowd objects and places the registered agents again. Without a mesh, queries
 * return false and stepping does nothing.
 */
#include "engine/nav/NavWorld.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshDataImpl.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine::detail {

namespace {

// The world owns its state through the frame handler's capture, so the state ends with the world
// (after its scenes, and so its agents, are gone). The map only finds it.
std::unordered_map<World*, std::weak_ptr<NavWorld>>& Registry() {
  static std::unordered_map<World*, std::weak_ptr<NavWorld>> registry;
  return registry;
}

// The weights are the same for each slot; only the velocity sampling pattern varies. More
// divisions, rings and refinement passes give smoother avoidance at a higher cost per agent.
void SetAvoidance(dtCrowd& crowd, int slot, unsigned char divs, unsigned char rings, unsigned char depth) {
  dtObstacleAvoidanceParams p{};
  p.velBias = 0.4f;
  p.weightDesVel = 2.0f;
  p.weightCurVel = 0.75f;
  p.weightSide = 0.75f;
  p.weightToi = 2.5f;
  p.horizTime = 2.5f;
  p.gridSize = 33;
  p.adaptiveDivs = divs;
  p.adaptiveRings = rings;
  p.adaptiveDepth = depth;
  crowd.setObstacleAvoidanceParams(slot, &p);
}

}  // namespace

NavWorld& NavWorld::For(World& world) {
  if (auto* found = Find(world)) return *found;
  auto& registry = Registry();
  // Entries of destroyed worlds are dropped only here, when another world first uses navigation.
  std::erase_if(registry, [](const auto& entry) { return entry.second.expired(); });
  auto state = std::make_shared<NavWorld>(world);
  registry[&world] = state;
  // Agents move after Update and its routines, before animators read their velocity.
  world
      .AddPhaseHandler(
          FramePhase::Navigation,
          [state, &world] { state->Step(static_cast<float>(TicksToSeconds(world.GetTime().scaledDelta))); })
      .Release();
  return *state;
}

// The temporary shared pointer is gone on return, so the result is valid only while the world's
// frame handler keeps the state alive. An expired entry yields null.
NavWorld* NavWorld::Find(World& world) {
  auto& registry = Registry();
  auto it = registry.find(&world);
  if (it == registry.end()) return nullptr;
  return it->second.lock().get();
}

NavWorld::NavWorld(World&) {}

NavWorld::~NavWorld() = default;

// Order matters: agents leave the old crowd while it still exists, and the crowd and query go
// before the data because they point into its mesh. If setup fails, all three end up null, the
// same state as having no navmesh.
void NavWorld::SetData(std::shared_ptr<const NavMeshData> value) {
  for (auto* agent : agents) agent->RemoveFromCrowd();
  crowd.reset();
  query.reset();
  data = std::move(value);
  if (data) {
    dtNavMesh* mesh = data->Internal().mesh;
    query.reset(dtAllocNavMeshQuery());
    crowd.reset(dtAllocCrowd());
    if (!query || dtStatusFailed(query->init(mesh, kMaxQueryNodes)) || !crowd ||
        !crowd->init(kMaxCrowdAgents, kMaxAgentRadius, mesh)) {
      Log::Error("Navigation: could not set up queries on the navmesh");
      query.reset();
      crowd.reset();
      data.reset();
    } else {
      SetAvoidance(*crowd, 0, 5, 2, 1);
      SetAvoidance(*crowd, 1, 5, 2, 2);
      SetAvoidance(*crowd, 2, 7, 2, 3);
    }
  }
  // Runs for a null or failed mesh too, so agents get to react to losing it.
  for (auto* agent : agents) agent->Place(agent->transform().Position(), true);
}

bool NavWorld::Nearest(const Vector3& p, const Vector3& halfExtents, dtPolyRef& ref, Vector3& point) const {
  ref = 0;
  if (!query) return false;
  float nearest[3];
  // Detour reports success with a zero reference when the box holds no polygon, so both have to be
  // tested.
  if (dtStatusFailed(query->findNearestPoly(&p.x, &halfExtents.x, &filter, &ref, nearest)) || ref == 0)
    return false;
  point = ToVector3(nearest);
  // Detour clamps the box to the mesh bounds, so a far query can still return an edge polygon.
  constexpr float kSlack = 1e-3f;
  // With the 3 m destination extents, a point 3.5 m away along x is refused. `point` then still
  // holds the refused position, so callers must test the return value.
  for (int axis = 0; axis < 3; ++axis)
    if (std::abs(point[axis] - p[axis]) > halfExtents[axis] + kSlack) {
      ref = 0;
      return false;
    }
  return true;
}

// Snaps both ends to the mesh, finds a polygon route, then pulls it tight into corners. The
// corners are filled in only at the very end, so they are empty whenever this returns false.
bool NavWorld::StraightPath(const Vector3& from, const Vector3& to, std::vector<Vector3>& corners,
                            bool& partial) const {
  corners.clear();
  partial = false;
  dtPolyRef startRef, endRef;
  Vector3 start, end;
  // Success here also proves that the query object exists, so the calls below use it unchecked.
  if (!Nearest(from, kDestinationExtents, startRef, start) || !Nearest(to, kDestinationExtents, endRef, end))
    return false;
  std::vector<dtPolyRef> polys(kMaxPathPolys);
  int polyCount = 0;
  dtStatus status =
      query->findPath(startRef, endRef, &start.x, &end.x, &filter, polys.data(), &polyCount, kMaxPathPolys);
  if (dtStatusFailed(status) || polyCount == 0) return false;
  // A route cut off at kMaxPathPolys ends in another polygon as well and counts as partial.
  if (polys[polyCount - 1] != endRef) {
    // The route ends in the reachable polygon nearest the goal; aim at its closest point.
    partial = true;
    float closest[3];
    if (dtStatusFailed(query->closestPointOnPoly(polys[polyCount - 1], &end.x, closest, nullptr)))
      return false;
    // The end point has to lie in the last polygon of the route, or the straightened path would
    // aim outside the corridor.
    end = ToVector3(closest);
  }
  constexpr int kMaxCorners = 256;
  std::vector<float> points(kMaxCorners * 3);
  int count = 0;
  status = query->findStraightPath(&start.x, &end.x, polys.data(), polyCount, points.data(), nullptr, nullptr,
                                   &count, kMaxCorners);
  if (dtStatusFailed(status) || count == 0) return false;
  corners.reserve(count);
  for (int i = 0; i < count; ++i) corners.push_back(ToVector3(&points[i * 3]));
  return true;
}

void NavWorld::Register(NavMeshAgent& agent) {
  // An agent listed twice would be processed twice in every step.
  if (std::find(agents.begin(), agents.end(), &agent) == agents.end()) agents.push_back(&agent);
}

void NavWorld::Unregister(NavMeshAgent& agent) { std::erase(agents, &agent); }

// Three separate passes, so all agents have passed on their input before the crowd moves any of
// them, and results are read only afterwards. The agent callbacks must not register or unregister
// agents, since that would invalidate the running loops.
void NavWorld::Step(float dt) {
  if (dt <= 0 || !crowd) return;
  for (auto* agent : agents) agent->BeforeCrowdUpdate();
  crowd->update(dt, nullptr);
  for (auto* agent : agents) agent->AfterCrowdUpdate(dt);
}

}  // namespace engine::detail
