/*
 * Drives one agent of a Detour crowd and keeps it in step with its object's transform. OnEnable
 * registers the agent with the world's NavWorld and places it in the crowd; destination, stop and
 * parameter changes are then passed on as crowd requests. Around each crowd update,
 * BeforeCrowdUpdate picks up outside moves and the final approach, and AfterCrowdUpdate reads back
 * path state, detects arrival and writes the transform. A crowdIndex of 0 or more means the agent
 * is in the crowd, and crowd calls depend on it. lastSynced separates the agent's own transform
 * writes from moves by game code.
 */
#include "engine/nav/NavMeshAgent.h"

#include <algorithm>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Mathf.h"
#include "engine/base/Quaternion.h"
#include "engine/nav/NavWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

using detail::ToVector3;

// Detour's own braking only approaches the goal asymptotically; this close counts as there.
constexpr float kArriveEpsilon = 0.05f;
constexpr float kMinTurnSpeed = 0.1f;  // below this the heading is noise
// Detour's avoidance keeps a radius from mesh edges, which the bake already keeps from walls, so a
// goal at an edge (cover, the end of a partial path) would never be reached. The last stretch
// steers straight; collisions between agents are still resolved.
constexpr float kFinalApproachRadii = 3.0f;

bool IsPending(unsigned char targetState) {
  return targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
         targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

// Distance along the crowd's look-ahead corners; true when they reach the end of the path.
bool CornerDistance(const dtCrowdAgent& ag, float& distance) {
  // Adds up straight legs from the agent through each corner: from (0,0,0) by (3,0,0) to (3,0,4)
  // gives 3 + 4 = 7. When the result is false, the sum covers only the first part of the route.
  // Without corners, the straight distance to the corridor's target is used.
  Vector3 p = ToVector3(ag.npos);
  distance = 0;
  if (ag.ncorners == 0) {
    distance = Vector3::Distance(p, ToVector3(ag.corridor.getTarget()));
    return true;
  }
  for (int i = 0; i < ag.ncorners; ++i) {
    Vector3 c = ToVector3(&ag.cornerVerts[i * 3]);
    distance += Vector3::Distance(p, c);
    p = c;
  }
  return (ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END) != 0;
}

}  // namespace

NavMeshAgent::NavMeshAgent() = default;

NavMeshAgent::~NavMeshAgent() {
  // nav is still set only when OnDisable has not run. The crowd entry holds this object as a raw
  // pointer, so it must go before the object does.
  if (nav) {
    RemoveFromCrowd();
    nav->Unregister(*this);
  }
}

void NavMeshAgent::SetSpeed(float value) {
  speed = std::max(0.0f, value);
  PushParameters();
}
void NavMeshAgent::SetAcceleration(float value) {
  acceleration = std::max(0.0f, value);
  PushParameters();
}
// Turning and stopping are worked out in AfterCrowdUpdate, not by the crowd, so these two values
// need no PushParameters.
void NavMeshAgent::SetAngularSpeed(float value) { angularSpeed = std::max(0.0f, value); }
void NavMeshAgent::SetStoppingDistance(float value) { stoppingDistance = std::max(0.0f, value); }
void NavMeshAgent::SetRadius(float value) {
  radius = std::max(0.0f, value);
  PushParameters();
}
void NavMeshAgent::SetHeight(float value) {
  height = std::max(0.0f, value);
  PushParameters();
}
void NavMeshAgent::SetObstacleAvoidance(ObstacleAvoidanceType value) {
  avoidance = value;
  PushParameters();
}

void NavMeshAgent::OnEnable() {
  World* world = gameObject().GetWorld();
  if (!world) return;
  nav = &detail::NavWorld::For(*world);
  nav->Register(*this);
  Place(transform().Position(), false);
}

void NavMeshAgent::OnDisable() {
  if (!nav) return;
  // Must come before nav is cleared, since the crowd is reached through it.
  RemoveFromCrowd();
  ClearPath();
  nav->Unregister(*this);
  nav = nullptr;
}

namespace {

dtCrowdAgentParams MakeParams(float radius, float height, float speed, float acceleration,
                              ObstacleAvoidanceType avoidance, bool finalApproach, void* owner) {
  dtCrowdAgentParams p{};
  // The lower bounds keep a zero accepted by SetRadius or SetHeight from reaching the crowd.
  p.radius = Mathf::Clamp(radius, 0.01f, detail::kMaxAgentRadius);
  p.height = std::max(height, 0.01f);
  p.maxAcceleration = acceleration;
  p.maxSpeed = speed;
  // Both ranges grow with the clamped radius: 0.5 gives 6 for neighbours and walls and 15 for path
  // shortcuts.
  p.collisionQueryRange = p.radius * 12.0f;
  p.pathOptimizationRange = p.radius * 30.0f;
  p.separationWeight = 2.0f;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
  // The final approach drops separation as well as avoidance, as either could push the agent off
  // its straight line to the goal.
  if (avoidance != ObstacleAvoidanceType::None && !finalApproach) {
    p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    // The crowd numbers its avoidance settings from 0, while None takes 0 in the enum: Low, Medium
    // and High become 0, 1 and 2.
    p.obstacleAvoidanceType = static_cast<unsigned char>(static_cast<int>(avoidance) - 1);
  }
  p.userData = owner;
  return p;
}

}  // namespace

// Puts the agent into the crowd afresh at the mesh point nearest position. It may get another
// crowdIndex and starts there without velocity. With keepPath the destination survives and is
// requested again, unless the agent is stopped or has arrived; if no mesh is near or the crowd is
// full, the path is dropped either way.
bool NavMeshAgent::Place(const Vector3& position, bool keepPath) {
  RemoveFromCrowd();
  // Set before anything can fail, so BeforeCrowdUpdate does not retry a failed placement, and
  // repeat its warning, every frame; the next try comes when the object moves.
  lastSynced = transform().Position();
  if (!nav || !nav->Crowd()) return false;
  dtPolyRef ref;
  Vector3 onMesh;
  if (!nav->Nearest(position, detail::kPlacementExtents, ref, onMesh)) {
    Log::Warning("NavMeshAgent '{}' is not close enough to the navmesh at {}", Name(), position.ToString());
    ClearPath();
    return false;
  }
  // A new crowd agent starts with avoidance on; BeforeCrowdUpdate switches it off again if the
  // goal is close.
  finalApproach = false;
  auto params = MakeParams(radius, height, speed, acceleration, avoidance, finalApproach, this);
  crowdIndex = nav->Crowd()->addAgent(&onMesh.x, &params);
  if (crowdIndex < 0) {
    Log::Warning("NavMeshAgent '{}': the crowd is full ({} agents)", Name(), detail::kMaxCrowdAgents);
    ClearPath();
    return false;
  }
  if (updatePosition) {
    transform().SetPosition(onMesh);
    // Read back instead of copied from onMesh, so a difference between the value written and the
    // value the transform returns is not taken for an outside move.
    lastSynced = transform().Position();
  }
  if (keepPath && hasDestination && !stopped && !arrived)
    RequestTarget();
  else if (!keepPath)
    ClearPath();
  return true;
}

void NavMeshAgent::RemoveFromCrowd() {
  if (crowdIndex >= 0 && nav && nav->Crowd()) nav->Crowd()->removeAgent(crowdIndex);
  crowdIndex = -1;
}

void NavMeshAgent::PushParameters() {
  if (!IsOnNavMesh()) return;
  auto params = MakeParams(radius, height, speed, acceleration, avoidance, finalApproach, this);
  nav->Crowd()->updateAgentParameters(crowdIndex, &params);
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
  if (!IsOnNavMesh()) {
    Log::Warning("NavMeshAgent '{}': SetDestination needs an active agent placed on a navmesh", Name());
    return false;
  }
  dtPolyRef ref;
  Vector3 onMesh;
  // Nothing has been changed yet, so a target off the mesh leaves the current path running.
  if (!nav->Nearest(target, detail::kDestinationExtents, ref, onMesh)) return false;
  destination = onMesh;
  hasDestination = true;
  arrived = false;
  // The path counts as invalid until AfterCrowdUpdate sees the crowd's result.
  status = NavMeshPathStatus::PathInvalid;
  // While stopped the destination is only stored; SetIsStopped(false) requests it later.
  if (!stopped) nav->Crowd()->requestMoveTarget(crowdIndex, ref, &onMesh.x);
  return true;
}

bool NavMeshAgent::RequestTarget() {
  dtPolyRef ref;
  Vector3 onMesh;
  // The polygon is looked up again from the stored point, because a polygon reference belongs to
  // one mesh and the mesh may have been replaced.
  if (!nav->Nearest(destination, detail::kDestinationExtents, ref, onMesh)) {
    status = NavMeshPathStatus::PathInvalid;
    return false;
  }
  return nav->Crowd()->requestMoveTarget(crowdIndex, ref, &onMesh.x);
}

void NavMeshAgent::Brake() {
  // A zero velocity request decelerates at the agent's acceleration and keeps it avoiding others.
  const float zero[3] = {0, 0, 0};
  nav->Crowd()->requestMoveVelocity(crowdIndex, zero);
}

void NavMeshAgent::ClearPath() {
  hasDestination = false;
  arrived = false;
  status = NavMeshPathStatus::PathInvalid;
}

void NavMeshAgent::SetIsStopped(bool value) {
  if (value == stopped) return;
  stopped = value;
  // The flag is kept even when there is nothing to tell the crowd, and Place and SetDestination
  // respect it later. An agent that has arrived is already braking.
  if (!IsOnNavMesh() || !hasDestination || arrived) return;
  if (stopped)
    Brake();
  else
    RequestTarget();
}

bool NavMeshAgent::Warp(const Vector3& position) {
  if (!nav || !nav->Crowd()) return false;
  dtPolyRef ref;
  Vector3 onMesh;
  // Checked before the path is cleared, so a position off the mesh leaves the agent as it was.
  if (!nav->Nearest(position, detail::kPlacementExtents, ref, onMesh)) return false;
  ClearPath();
  if (!Place(onMesh, false)) return false;
  // Place writes the transform only with updatePosition set; a warp moves the object in either
  // case.
  transform().SetPosition(onMesh);
  lastSynced = transform().Position();
  return true;
}

void NavMeshAgent::ResetPath() {
  ClearPath();
  if (IsOnNavMesh()) Brake();
}

bool NavMeshAgent::PathPending() const {
  if (!IsOnNavMesh() || !hasDestination || stopped || arrived) return false;
  return IsPending(nav->Crowd()->getAgent(crowdIndex)->targetState);
}

bool NavMeshAgent::HasPath() const { return hasDestination && status != NavMeshPathStatus::PathInvalid; }

NavMeshPathStatus NavMeshAgent::PathStatus() const { return status; }

float NavMeshAgent::RemainingDistance() const {
  if (!IsOnNavMesh() || !hasDestination) return 0;
  // A destination set while stopped also gives infinity, as no path has been computed for it yet.
  if (PathPending() || status == NavMeshPathStatus::PathInvalid) return Mathf::Infinity;
  // Detour's findCorners is not a const method, hence the editable agent.
  dtCrowdAgent* ag = nav->Crowd()->getEditableAgent(crowdIndex);
  const Vector3 position = ToVector3(ag->npos);
  // Measured to the end of the path actually walked, which for a partial path is not the
  // destination.
  if (arrived) return Vector3::Distance(position, arrivedAt);
  std::vector<Vector3> corners;
  if (stopped || ag->targetState != DT_CROWDAGENT_TARGET_VALID) {
    // Braking dropped the crowd's corridor; measure a fresh route.
    bool partial;
    if (!nav->StraightPath(position, destination, corners, partial)) return Mathf::Infinity;
  } else {
    constexpr int kMaxCorners = 32;
    float verts[kMaxCorners * 3];
    unsigned char flags[kMaxCorners];
    dtPolyRef polys[kMaxCorners];
    int n = ag->corridor.findCorners(verts, flags, polys, kMaxCorners, nav->Query(), &nav->Filter());
    corners.push_back(position);
    for (int i = 0; i < n; ++i) corners.push_back(ToVector3(&verts[i * 3]));
    // Beyond the look-ahead, count the straight rest to the corridor's end.
    if (n == 0 || !(flags[n - 1] & DT_STRAIGHTPATH_END))
      corners.push_back(ToVector3(ag->corridor.getTarget()));
  }
  float total = 0;
  for (size_t i = 1; i < corners.size(); ++i) total += Vector3::Distance(corners[i - 1], corners[i]);
  return total;
}

Vector3 NavMeshAgent::Velocity() const {
  if (!IsOnNavMesh()) return Vector3::zero;
  return ToVector3(nav->Crowd()->getAgent(crowdIndex)->vel);
}

Vector3 NavMeshAgent::NextPosition() const {
  if (!IsOnNavMesh()) return transform().Position();
  return ToVector3(nav->Crowd()->getAgent(crowdIndex)->npos);
}

void NavMeshAgent::BeforeCrowdUpdate() {
  if (IsOnNavMesh()) {
    const dtCrowdAgent& ag = *nav->Crowd()->getAgent(crowdIndex);
    float rest = 0;
    // Uses the corners left by the previous crowd update. With radius 0.5 the final approach
    // begins when less than 1.5 of path is left; a new destination farther away ends it and brings
    // avoidance back.
    const bool closing = hasDestination && !stopped && !arrived &&
                         ag.targetState == DT_CROWDAGENT_TARGET_VALID && CornerDistance(ag, rest) &&
                         rest < kFinalApproachRadii * radius;
    if (closing != finalApproach) {
      finalApproach = closing;
      PushParameters();
    }
  }
  if (!updatePosition) return;
  const Vector3 now = transform().Position();
  // Differences up to 1 mm are ignored. The test also runs for an agent outside the crowd, so
  // moving its object near the mesh places it.
  if ((now - lastSynced).SqrMagnitude() <= 1e-6f) return;
  // Game code moved the object: the agent goes where the object now is.
  Place(now, true);
}

void NavMeshAgent::AfterCrowdUpdate(float dt) {
  if (!IsOnNavMesh()) return;
  const dtCrowdAgent& ag = *nav->Crowd()->getAgent(crowdIndex);
  if (hasDestination && !stopped && !arrived) {
    if (ag.targetState == DT_CROWDAGENT_TARGET_FAILED) {
      status = NavMeshPathStatus::PathInvalid;
    } else if (ag.targetState == DT_CROWDAGENT_TARGET_VALID) {
      // Must be set before the RemainingDistance call below, which returns infinity while the
      // status is invalid.
      status = ag.partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
      // A stopping distance of 0 still stops the agent 0.05 before the end.
      const float stopAt = std::max(stoppingDistance, kArriveEpsilon);
      float rest;
      const bool reachesEnd = CornerDistance(ag, rest);
      // The look-ahead corners may end before the path does, so a short sum alone does not prove
      // arrival. The longer measurement runs only when that sum is already short enough.
      if (rest <= stopAt && (reachesEnd || RemainingDistance() <= stopAt)) {
        // Saved before braking, which replaces the crowd's move target.
        arrivedAt = ToVector3(ag.corridor.getTarget());
        arrived = true;
        Brake();
      }
    }
  }
  if (updatePosition) {
    transform().SetPosition(ToVector3(ag.npos));
    // Without this, the next BeforeCrowdUpdate would take the agent's own step for an outside move
    // and place it anew.
    lastSynced = transform().Position();
  }
  if (updateRotation) {
    // Height is left out so the object stays upright on slopes. The turn is limited per frame: 120
    // degrees per second at dt 0.02 allows 2.4 degrees.
    Vector3 heading{ag.vel[0], 0, ag.vel[2]};
    if (heading.SqrMagnitude() > kMinTurnSpeed * kMinTurnSpeed) {
      Transform& t = transform();
      t.SetRotation(
          Quaternion::RotateTowards(t.Rotation(), Quaternion::LookRotation(heading), angularSpeed * dt));
    }
  }
}

}  // namespace engine
