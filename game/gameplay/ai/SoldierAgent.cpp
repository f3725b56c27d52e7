/*
 * Drives one soldier from sensing to death. Update runs Perceive on a timer, which writes target,
 * lastKnown, lastSeenAt and targetVisible; the follow, idle and combat branches read those to
 * choose where to walk and whether to shoot. Walking goes through MoveTo, where hasDestination and
 * lastDestination keep an unchanged goal from being planned again, so clearing hasDestination
 * forces a new plan. Awake caches the components the rest relies on and seeds the random stream.
 * Once StopAndGoLimp has set Mode::Dead, Update does nothing but tend the fallen body.
 */
#include "game/gameplay/ai/SoldierAgent.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/base/Mathf.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Time.h"
#include "game/gameplay/ai/Combatant.h"
#include "game/gameplay/ai/CoverPoint.h"
#include "game/gameplay/ai/RagdollManager.h"
#include "game/gameplay/ai/SoldierGun.h"
#include "game/gameplay/ai/SoldierHealth.h"
#include "game/gameplay/ai/SoldierHitZone.h"
#include "game/gameplay/ai/SoldierSquadLeader.h"

namespace SoldierAI {

using engine::Vector2;
using engine::Vector3;
using OVFramework::Framework::RagdollSystem::RagdollManager;

// Shared by all agents: Awake hands out the next number to a soldier whose own _seed is 0, so
// unseeded soldiers draw different random streams.
int SoldierAgent::nextSeed = 1;

namespace {
Vector3 Flat(const Vector3& v) { return {v.x, 0, v.z}; }
// Ignores height, so a target on a stair or slope counts as being as near as its spot on the map.
float FlatDistance(const Vector3& a, const Vector3& b) { return Flat(a - b).Magnitude(); }

// Looks through the states of every layer; an animator without a controller has none.
// StopAndGoLimp asks this before fading to "Die", so that a rig without that state topples
// instead.
bool HasState(const engine::Animator& animator, std::string_view name) {
  auto* controller = animator.Controller();
  if (!controller) return false;
  for (auto& layer : controller->layers)
    for (auto& state : layer.states)
      if (state.name == name) return true;
  return false;
}
}  // namespace

int SoldierAgent::SightMask() {
  // Only the world blocks sight; bodies and their hit zones do not.
  int mask = engine::Physics::kDefaultRaycastLayers;
  for (const char* name :
       {"Player", "AI", "AI Friendly", "AI Enemy", "Remote Body", "ColliderLayer", "ColliderInactiveLayer",
        "FriendlyColliderLayer", "Ragdoll", "Bullet", "Trigger", "Pickup", "Weapon", "UI"}) {
    int layer = engine::LayerMask::NameToLayer(name);
    // A name the project does not define gives a negative number, which must not be used as a
    // shift. Layer 8, for example, clears bit 256.
    if (layer >= 0) mask &= ~(1 << layer);
  }
  return mask;
}

// Custom is ignored and the current behaviour stays, since Idle has no case of its own for it;
// Awake likewise replaces it.
void SoldierAgent::SetIdleBehaviour(IdleBehaviour value) {
  if (value != IdleBehaviour::Custom) _idleBehaviour = value;
}

void SoldierAgent::SetAIType(AIType value) {
  if (value != AIType::Custom) _aiType = value;
}

bool SoldierAgent::IsGunReloading() const {
  auto* gun = _gun.get();
  return gun && gun->IsReloading();
}

// Before Awake has cached the Combatant, the answer comes from _followLeader, by the same rule
// Awake uses when it has to add one.
Faction SoldierAgent::GetFaction() const {
  auto* c = self.get();
  return c ? c->GetFaction() : (_followLeader ? Faction::Friendly : Faction::Enemy);
}

Combatant* SoldierAgent::Target() const { return target.get(); }

void SoldierAgent::SetSeed(int seed) {
  rng.Reseed(seed);
  // The gun gets a seed derived from the soldier's, so the two do not start from the same number:
  // seed 3 gives the gun 23758.
  if (auto* gun = _gun.get()) gun->SetSeed(seed * 7919 + 1);
}

// Null entries keep their place in the route; Idle steps past them.
void SoldierAgent::SetPatrolPoints(std::vector<engine::Transform*> points) {
  _patrolPoints.clear();
  for (auto* p : points) _patrolPoints.emplace_back(p);
  patrolIndex = 0;
}

// Passing null drops the leader but leaves _followLeader as it was, so a follower then falls back
// to the player in LeaderTransform.
void SoldierAgent::SetLeader(SoldierSquadLeader* value) {
  leader.Reset(value);
  if (value) _followLeader = true;
}

// A squad leader comes first, then the object tagged "Player", which is looked up once and cached
// until the reference goes empty. Null means there is nobody to follow, and Update then lets the
// soldier act alone.
engine::Transform* SoldierAgent::LeaderTransform() const {
  if (auto* l = leader.get()) return l->Followed();
  if (!_followLeader) return nullptr;
  if (!player)
    if (auto* found = engine::GameObject::FindWithTag("Player")) player.Reset(&found->transform());
  return player.get();
}

void SoldierAgent::Awake() {
  nav.Reset(GetComponent<engine::NavMeshAgent>());
  health.Reset(GetComponent<SoldierHealth>());
  auto* c = GetComponent<Combatant>();
  if (!c) {
    c = gameObject().AddComponent<Combatant>();
    c->SetFaction(_followLeader ? Faction::Friendly : Faction::Enemy);
  }
  self.Reset(c);
  // The gun has to be found before SetSeed below, which passes a seed on to it; the draw for
  // followSide in turn needs the seeded stream.
  if (!_gun) _gun.Reset(GetComponentInChildren<SoldierGun>(true));
  if (!_animator) _animator.Reset(GetComponentInChildren<engine::Animator>(true));
  SetSeed(_seed != 0 ? _seed : nextSeed++);
  // The standing height of the body, from which FeedAnimator measures the crouch when there is no
  // animation.
  if (auto* body = _body.get()) bodyRestY = body->LocalPosition().y;
  if (_idleBehaviour == IdleBehaviour::None || _idleBehaviour == IdleBehaviour::Custom)
    _idleBehaviour = IdleBehaviour::Search;
  if (_aiType == AIType::Custom) _aiType = AIType::Skirmish;
  followSide = rng.Value01() < 0.5f ? -1.0f : 1.0f;
}

void SoldierAgent::Start() {
  // A leader given earlier through SetLeader is kept; only a follower without one looks for a
  // squad.
  if (_followLeader && !leader)
    if (auto* l = SoldierSquadLeader::Find()) l->AddMember(this);
  if (auto* a = _animator.get(); a && a->Controller()) {
    hashSpeed = engine::Animator::StringToHash("Speed");
    hashDirection = engine::Animator::StringToHash("Direction");
    hashCrouch = engine::Animator::StringToHash("Crouch");
    hashAim = engine::Animator::StringToHash("Aim");
    hashFire = engine::Animator::StringToHash("Fire");
    hashReload = engine::Animator::StringToHash("Reload");
    animatorReady = true;
  }
  // Starting from the real position keeps the first velocity in FeedAnimator from being a jump
  // from the origin.
  lastPosition = transform().Position();
  stuckCheckpoint = lastPosition;
  replanTimer = 0;
}

// Gives up the claimed cover point, which would otherwise stay taken by a soldier who is no longer
// active.
void SoldierAgent::OnDisable() { LeaveCover(); }

Vector3 SoldierAgent::EyePosition() const {
  if (auto* eye = _eye.get()) return eye->Position();
  return transform().Position() + Vector3::up * (crouching ? 1.0f : 1.6f);
}

// ---- perception ----

void SoldierAgent::Perceive() {
  Combatant::EnsurePlayer();
  auto* me = self.get();
  if (!me) return;
  const Vector3 eye = EyePosition();
  const Vector3 forward = Flat(transform().Forward()).Normalized();
  // The angle is measured from straight ahead to either side, so a _viewAngle of 120 admits 60
  // degrees left and 60 right.
  const float halfCone = _viewAngle * 0.5f;
  Combatant* best = nullptr;
  float bestScore = 1e9f;
  for (auto* c : Combatant::All()) {
    if (c == me || !me->IsHostileTo(c->GetFaction()) || !c->IsAlive()) continue;
    float d = Vector3::Distance(eye, c->ChestPoint());
    if (d > _viewDistance) continue;
    // Closer than _nearSense the direction does not matter, so a foe right behind is noticed too,
    // though CanSee must still find a clear line.
    if (d > _nearSense) {
      Vector3 to = Flat(c->transform().Position() - transform().Position());
      if (to.SqrMagnitude() > 1e-6f && Vector3::Angle(forward, to) > halfCone) continue;
    }
    if (!CanSee(*c, d)) continue;
    // With the bonus of 5, a current target at 14 scores 9 and is kept over a newcomer at 10.
    float score = d - (c == target.get() ? 5.0f : 0.0f);  // keep a target rather than flip between two
    if (score < bestScore) bestScore = score, best = c;
  }
  // Seeing nobody clears the visibility but not the target or lastKnown, so the soldier goes on
  // hunting from memory until KnowsTarget gives up.
  targetVisible = false;
  if (best) Remember(*best, true);
}

// One clear line, to the chest or the head, is enough; a foe behind a low wall is seen by the head
// alone.
bool SoldierAgent::CanSee(const Combatant& other, float) const {
  const Vector3 eye = EyePosition();
  const int mask = SightMask();
  for (const Vector3& point : {other.ChestPoint(), other.HeadPoint()}) {
    Vector3 d = point - eye;
    float length = d.Magnitude();
    if (length < 1e-3f) return true;
    engine::RaycastHit hit;
    // The ray ends 0.1 short of the point, so a surface touching the point itself does not count
    // as an obstacle.
    if (!engine::Physics::Raycast(eye, d / length, hit, length - 0.1f, mask,
                                  engine::QueryTriggerInteraction::Ignore))
      return true;
    // A first hit on the soldier's own or the other's hierarchy is no obstacle; this covers
    // colliders on layers the mask leaves in.
    if (hit.transform && (hit.transform->IsChildOf(transform()) ||
                          hit.transform->IsChildOf(const_cast<Combatant&>(other).transform())))
      return true;
  }
  return false;
}

void SoldierAgent::Remember(Combatant& other, bool seen) {
  float now = engine::Time::GameTime();
  if (target.get() != &other) {
    // Asked before the target is replaced, because KnowsTarget judges the old one. With a reaction
    // range of 0.4 to 0.8 s, a switch between known foes takes 0.2 to 0.4 s.
    bool fresh = !KnowsTarget();
    target.Reset(&other);
    // A first sight needs a moment to react; switching between known foes is quicker.
    readyAt = now + rng.RangeFloat(_reactionMin, _reactionMax) * (fresh ? 1.0f : 0.5f);
  }
  if (seen) targetVisible = true;
  lastKnown = other.transform().Position();
  lastSeenAt = now;
}

// Memory is timed from lastSeenAt, which Remember refreshes for a sighting and for a revealed
// attacker alike. A dead or disabled target is forgotten at once.
bool SoldierAgent::KnowsTarget() const {
  auto* t = target.get();
  return t && t->IsAlive() && t->Enabled() && engine::Time::GameTime() - lastSeenAt <= _memory;
}

void SoldierAgent::RevealAttacker(engine::Transform* from) {
  if (mode == Mode::Dead) return;
  auto* me = self.get();
  if (!me) return;
  Combatant* attacker = nullptr;
  // Without a known source the player is taken as the attacker; the hostility test below still
  // drops the player for a friendly soldier.
  if (from) {
    attacker = Combatant::Of(from);
  } else {
    Combatant::EnsurePlayer();
    for (auto* c : Combatant::All())
      if (c->IsPlayer()) attacker = c;
  }
  if (!attacker || attacker == me || !me->IsHostileTo(attacker->GetFaction())) return;
  // Passing false gives the soldier a place to go and a reaction delay but no sight, so it holds
  // fire until Perceive sees the attacker.
  Remember(*attacker, false);
}

// Needs no line of sight: Idle uses it to send a searching soldier towards a foe it has not
// noticed. Squared distances are enough for comparing.
Combatant* SoldierAgent::NearestHostile() const {
  auto* me = self.get();
  if (!me) return nullptr;
  Combatant* best = nullptr;
  float bestD = 1e9f;
  Vector3 p = transform().Position();
  for (auto* c : Combatant::All()) {
    if (c == me || !me->IsHostileTo(c->GetFaction()) || !c->IsAlive()) continue;
    float d = (c->transform().Position() - p).SqrMagnitude();
    if (d < bestD) bestD = d, best = c;
  }
  return best;
}

// ---- the frame ----

void SoldierAgent::Update() {
  float dt = engine::Time::DeltaTime();
  // Comes before the zero-time check and returns, so none of the sensing or movement below runs
  // for a dead soldier, whose agent is already switched off.
  if (mode == Mode::Dead) {
    Topple(dt);
    // Once the ragdoll took the body, its bones leave the live layers (spawn checks, aim assist).
    if (auto* rag = GetComponent<RagdollManager>(); !deadLayerSet && rag && rag->isFullRagdoll())
      MoveToDeadLayer();
    return;
  }
  if (dt <= 0) return;
  if (transform().Position().y < SoldierKillPlane::Height()) {
    Kill();
    return;
  }
  perceptionTimer += dt;
  if (perceptionTimer >= _perceptionInterval) {
    // Keeps the remainder rather than zero, so the rate does not drift: 0.23 against an interval
    // of 0.2 leaves 0.03. The floor of 0.01 avoids a remainder by zero. CombatTactical relies on
    // this remainder being below dt on a perception frame.
    perceptionTimer = std::fmod(perceptionTimer, std::max(0.01f, _perceptionInterval));
    Perceive();
  }
  if (!KnowsTarget()) {
    target.Reset();
    targetVisible = false;
  }
  if (KnowsTarget()) {
    mode = Mode::Combat;
    // A follower fights from its place beside the leader and never enters Combat, so it neither
    // seeks cover nor strafes.
    if (_followLeader && LeaderTransform()) {
      Follow(dt);
      if (auto* t = target.get(); t && targetVisible) {
        // The agent must stop steering the heading, or it would turn the body along the path while
        // FaceTowards turns it to the target.
        if (auto* n = nav.get()) n->SetUpdateRotation(false);
        FaceTowards(t->transform().Position(), dt);
      }
      AimAndFire(dt);
    } else {
      Combat(dt);
    }
  } else {
    // Runs each frame without a known foe; with no cover held it merely resets the same fields
    // again.
    LeaveCover();
    SetCrouch(false);
    if (auto* n = nav.get()) n->SetUpdateRotation(true);
    if (auto* l = _followLeader ? LeaderTransform() : nullptr) {
      mode = Mode::Follow;
      Follow(dt);
      // Standing by, it watches where the leader looks.
      if (auto* n = nav.get(); n && Flat(n->Velocity()).Magnitude() < 0.3f) {
        n->SetUpdateRotation(false);
        FaceTowards(transform().Position() + Flat(l->Forward()) * 10.0f, dt);
      }
    } else {
      mode = Mode::Idle;
      Idle(dt);
    }
    // Top up the magazine while nobody is around.
    if (auto* gun = _gun.get(); gun && gun->Rounds() < gun->Magazine() / 2) gun->StartReload();
  }
  // Comes after the movement orders, so it judges the destination chosen in this frame.
  CheckStuck(dt);
  FeedAnimator(dt);
}

// ---- movement ----

bool SoldierAgent::MoveTo(const Vector3& point, float speed, float stopping) {
  auto* n = nav.get();
  if (!n || !n->IsOnNavMesh()) return false;
  n->SetSpeed(speed);
  n->SetStoppingDistance(stopping);
  if (n->IsStopped()) n->SetIsStopped(false);
  // Lets callers repeat the order every frame: a goal within 0.5 of the last one (0.25 squared)
  // keeps its path. Speed and stopping distance are set above, so they change even then.
  if (hasDestination && (point - lastDestination).SqrMagnitude() < 0.25f) return true;
  // A refused point is replaced by the nearest mesh point within 6. The point asked for, not the
  // replacement, is remembered, so repeating the request still matches.
  if (!n->SetDestination(point)) {
    engine::NavMeshHit hit;
    if (!engine::NavMesh::SamplePosition(point, hit, 6) || !n->SetDestination(hit.position)) return false;
  }
  lastDestination = point;
  hasDestination = true;
  return true;
}

bool SoldierAgent::Arrived(float slack) const {
  auto* n = nav.get();
  // Having no destination counts as arrived, so callers that must tell the two apart test
  // hasDestination as well.
  if (!n || !hasDestination) return true;
  // While the path is still being worked out, its remaining distance says nothing about arrival.
  if (n->PathPending()) return false;
  return n->RemainingDistance() <= n->StoppingDistance() + slack;
}

void SoldierAgent::FaceTowards(const Vector3& point, float dt) {
  Vector3 to = Flat(point - transform().Position());
  // A point straight above or below gives no heading, so the soldier keeps the one it has.
  if (to.SqrMagnitude() < 1e-4f) return;
  auto want = engine::Quaternion::LookRotation(to.Normalized());
  auto have = transform().Rotation();
  float angle = engine::Quaternion::Angle(have, want);
  float step = _turnSpeed * dt;
  if (angle <= step)
    transform().SetRotation(want);
  else
    transform().SetRotation(engine::Quaternion::Slerp(have, want, step / angle));
}

void SoldierAgent::SetCrouch(bool value) {
  if (crouching == value) return;
  // Only a flag: EyePosition lowers the fallback eye by it, and FeedAnimator shows it.
  crouching = value;
}

void SoldierAgent::Idle(float dt) {
  replanTimer -= dt;
  // A copy, so falling back to Search leaves the configured behaviour ready for when points or a
  // target are supplied.
  IdleBehaviour behaviour = _idleBehaviour;
  if (behaviour == IdleBehaviour::Patrol && _patrolPoints.empty()) behaviour = IdleBehaviour::Search;
  if (behaviour == IdleBehaviour::MoveToTransform && !_moveTarget) behaviour = IdleBehaviour::Search;
  switch (behaviour) {
    case IdleBehaviour::Patrol: {
      auto* point = _patrolPoints[static_cast<size_t>(patrolIndex) % _patrolPoints.size()].get();
      // hasDestination is tested because Arrived is also true before the first order, which would
      // skip the first point. One step is taken per frame, so a second empty point in a row waits
      // for the next frame.
      if (!point || (hasDestination && Arrived(0.5f))) {
        patrolIndex = (patrolIndex + 1) % static_cast<int>(_patrolPoints.size());
        point = _patrolPoints[static_cast<size_t>(patrolIndex)].get();
      }
      if (point) MoveTo(point->Position(), _walkSpeed, 0.2f);
      break;
    }
    case IdleBehaviour::MoveToTransform:
      MoveTo(_moveTarget->Position(), _runSpeed, 0.5f);
      break;
    case IdleBehaviour::Wander: {
      if (!hasDestination || Arrived(0.5f) || replanTimer <= 0) {
        Vector3 p;
        if (engine::NavMesh::RandomPointInCircle(transform().Position(), _wanderRadius, rng, p)) {
          // Otherwise a new point within 0.5 of the old goal would be taken by MoveTo as the same
          // order.
          hasDestination = false;
          MoveTo(p, _walkSpeed, 0.3f);
        }
        replanTimer = 8;
      }
      break;
    }
    default: {
      // Search: head for the nearest hostile with some noise, re-planned every 2-3 s.
      if (replanTimer > 0 && hasDestination) break;
      // Set before the search, but the delay only holds while a destination exists; after a failed
      // order the next frame tries again.
      replanTimer = rng.RangeFloat(2, 3);
      if (auto* h = NearestHostile()) {
        Vector2 noise = rng.PointInUnitCircle() * 3.0f;
        MoveTo(h->transform().Position() + Vector3{noise.x, 0, noise.y}, _runSpeed, 1.0f);
      } else {
        Vector3 p;
        if (engine::NavMesh::RandomPointInCircle(transform().Position(), _wanderRadius, rng, p))
          MoveTo(p, _walkSpeed, 0.3f);
      }
      break;
    }
  }
}

void SoldierAgent::Follow(float) {
  auto* n = nav.get();
  auto* l = LeaderTransform();
  if (!n || !l) return;
  const Vector3 lp = l->Position();
  const Vector3 right = Flat(l->Right()).Normalized();
  const Vector3 back = Flat(-l->Forward()).Normalized();
  // Beside and a little behind: out of the leader's line of fire.
  Vector3 desired = lp + right * (followSide * 4.0f) + back * 1.5f;
  engine::NavMeshHit hit;
  // If there is no mesh on this side, the soldier changes sides and stays there for later frames;
  // the last resort is the leader's own position.
  if (!engine::NavMesh::SamplePosition(desired, hit, 1.5f)) {
    followSide = -followSide;
    desired = lp + right * (followSide * 4.0f) + back * 1.5f;
    if (!engine::NavMesh::SamplePosition(desired, hit, 3.0f) &&
        !engine::NavMesh::SamplePosition(lp, hit, 3.0f))
      return;
  }
  desired = hit.position;
  const float toLeader = FlatDistance(transform().Position(), lp);
  // Too far behind, or off the mesh where no path can start, the soldier is placed beside the
  // leader and its old destination is dropped.
  if (toLeader > _warpDistance || !n->IsOnNavMesh()) {
    n->Warp(desired);
    hasDestination = false;
    return;
  }
  float d = FlatDistance(transform().Position(), desired);
  bool inBand = toLeader >= _followMin && toLeader <= _followMax;
  // Two limits avoid fidgeting: at 1.5 from the spot and inside the follow band, a soldier without
  // a destination stays put, while one already under way closes in to below 1.
  if (d < 1.0f || (inBand && d < 2.0f && !hasDestination)) return;
  MoveTo(desired, toLeader > _followMax + 2 ? _runSpeed : _walkSpeed * 1.3f, 0.3f);
}

void SoldierAgent::CheckStuck(float dt) {
  auto* n = nav.get();
  // A soldier held still on purpose (scripted, or a turret) is never stuck.
  if (!n || !n->IsActiveAndEnabled()) return;
  const Vector3 p = transform().Position();
  if (!n->IsOnNavMesh()) {
    offMeshTimer += dt;
    // Being off the mesh is put up with for _stuckSeconds, then the soldier is put on the nearest
    // mesh within 10.
    if (offMeshTimer >= _stuckSeconds) {
      offMeshTimer = 0;
      engine::NavMeshHit hit;
      if (!engine::NavMesh::SamplePosition(p, hit, 10) || !n->Warp(hit.position)) {
        // Lost out of reach of the mesh: dying keeps the count of the living honest.
        Kill();
      }
      hasDestination = false;
    }
    return;
  }
  offMeshTimer = 0;
  bool wantsToMove = hasDestination && !n->IsStopped() && !n->PathPending() &&
                     n->RemainingDistance() > n->StoppingDistance() + 0.5f;
  // Standing still by choice or waiting for a path restarts the measurement, so only time spent
  // trying to move counts.
  if (!wantsToMove) {
    stuckTimer = 0;
    stuckCheckpoint = p;
    return;
  }
  stuckTimer += dt;
  if (stuckTimer < _stuckSeconds) return;
  stuckTimer = 0;
  // Progress is measured once per _stuckSeconds. Under 1 unit is a strike: the first drops the
  // path, the second also warps the soldier to a random spot nearby. Moving on by a unit or more
  // clears the strikes.
  if (FlatDistance(p, stuckCheckpoint) < 1.0f) {
    if (++stuckStrikes >= 2) {
      stuckStrikes = 0;
      engine::NavMeshHit hit;
      Vector2 jitter = rng.PointInUnitCircle() * 2.0f;
      if (engine::NavMesh::SamplePosition(p + Vector3{jitter.x, 0, jitter.y}, hit, 4)) n->Warp(hit.position);
    }
    n->ResetPath();
    hasDestination = false;
    // Makes Idle choose a new goal in the next frame instead of waiting out its timer.
    replanTimer = 0;
  } else {
    stuckStrikes = 0;
  }
  stuckCheckpoint = p;
}

// ---- combat ----

void SoldierAgent::Combat(float dt) {
  auto* t = target.get();
  // The agent turns the body along the path only while the target is out of sight; otherwise
  // FaceTowards does.
  if (auto* n = nav.get()) n->SetUpdateRotation(!targetVisible);
  if (t && targetVisible) FaceTowards(t->transform().Position(), dt);
  switch (_aiType) {
    case AIType::Berserker:
      CombatBerserker();
      break;
    case AIType::Tactical:
      CombatTactical(dt);
      break;
    default:
      CombatSkirmish(dt);
      break;
  }
  // Read after the tactics ran, so a change of phase in this frame already counts: hiding soldiers
  // hold fire, moving and peeking ones may shoot.
  if (coverPhase != CoverPhase::Hide) AimAndFire(dt);
}

void SoldierAgent::CombatBerserker() {
  SetCrouch(false);
  auto* t = target.get();
  if (t && targetVisible)
    MoveTo(t->transform().Position(), _runSpeed, _berserkDistance);
  else
    MoveTo(lastKnown, _runSpeed, 1.0f);
}

void SoldierAgent::CombatSkirmish(float dt) {
  auto* t = target.get();
  const Vector3 me = transform().Position();
  if (!t || !targetVisible) {
    SetCrouch(false);
    MoveTo(lastKnown, _runSpeed, 1.0f);
    // A zero timer here and in the range branches makes the soldier pick a new strafe spot as soon
    // as it is back in the band.
    strafeTimer = 0;
    return;
  }
  const Vector3 tp = t->transform().Position();
  const float d = FlatDistance(me, tp);
  if (d > _skirmishMax) {
    SetCrouch(false);
    // Stops well inside the band rather than on its edge: with a maximum of 25 it closes in to 20.
    MoveTo(tp, _runSpeed, _skirmishMax * 0.8f);
    strafeTimer = 0;
  } else if (d < _skirmishMin) {
    SetCrouch(false);
    Vector3 away = Flat(me - tp).Normalized();
    MoveTo(me + away * 3.0f, _runSpeed, 0.3f);
    strafeTimer = 0;
  } else {
    strafeTimer -= dt;
    if (strafeTimer <= 0) {
      strafeTimer = _strafeInterval;
      Vector2 offset = rng.PointInUnitCircle() * 4.0f;
      SetCrouch(false);
      // Drawn when the spot is chosen and applied on arrival; drawing it on arrival would make the
      // soldier bob up and down each frame.
      crouchAtSpot = rng.Value01() < 0.5f;
      MoveTo(me + Vector3{offset.x, 0, offset.y}, _walkSpeed, 0.3f);
    } else if (Arrived(0.5f)) {
      SetCrouch(crouchAtSpot);
    }
  }
}

// Good cover blocks the threat's view of a crouching body at 0.9 but leaves 1.6 open, so a
// standing soldier can shoot over it. A full-height wall fails the second test, open ground the
// first.
bool SoldierAgent::IsCoverFrom(const Vector3& spot, const Vector3& threatEye) const {
  const int mask = SightMask();
  auto blocked = [&](const Vector3& to) {
    Vector3 d = to - threatEye;
    float length = d.Magnitude();
    // With the threat practically on the spot, nothing counts as shielding it.
    if (length < 0.5f) return false;
    return engine::Physics::Raycast(threatEye, d / length, length - 0.2f, mask,
                                    engine::QueryTriggerInteraction::Ignore);
  };
  return blocked(spot + Vector3::up * 0.9f) && !blocked(spot + Vector3::up * 1.6f);
}

bool SoldierAgent::FindCover() {
  auto* t = target.get();
  const Vector3 me = transform().Position();
  const Vector3 threat = t ? t->transform().Position() : lastKnown;
  const Vector3 threatEye = t ? t->HeadPoint() : lastKnown + Vector3::up * 1.6f;
  const float reach = _gun ? _gun->Range() * 0.8f : 40.0f;
  auto score = [&](const Vector3& p) {
    // Lower is better: a short run, and a distance near 15 from the threat. A spot 10 away and 25
    // from the threat scores 10 + 0.3 * 10 = 13.
    return FlatDistance(me, p) + 0.3f * std::abs(FlatDistance(p, threat) - 15.0f);
  };
  auto usable = [&](const Vector3& p) {
    float d = FlatDistance(p, threat);
    // The distance tests come first, so rays are cast only for spots within reach.
    return FlatDistance(me, p) <= _coverSearchRadius && d >= 5 && d <= reach && IsCoverFrom(p, threatEye);
  };
  CoverPoint* bestPoint = nullptr;
  float best = 1e9f;
  for (auto* cp : CoverPoint::All()) {
    const Vector3 p = cp->transform().Position();
    if (!cp->IsFree(this) || !usable(p)) continue;
    if (float s = score(p); s < best) best = s, bestPoint = cp;
  }
  // The old point is released before the new one is claimed, since both may be the same point.
  // This also resets the phase, which CombatTactical sets to Moving after success.
  LeaveCover();
  if (bestPoint) {
    cover.Reset(bestPoint);
    bestPoint->Claim(this);
    coverSpot = bestPoint->transform().Position();
    hasCoverSpot = true;
    return true;
  }
  // No marker: try spots on the mesh around.
  bool found = false;
  // Reached only when no marker was usable, so best is still at its starting value. A failed draw
  // uses up one of the 16 tries.
  for (int i = 0; i < 16; ++i) {
    Vector3 p;
    if (!engine::NavMesh::RandomPointInCircle(me, _coverSearchRadius * 0.8f, rng, p)) continue;
    if (!usable(p)) continue;
    if (float s = score(p); s < best) best = s, coverSpot = p, found = true;
  }
  hasCoverSpot = found;
  return found;
}

// May be called with no cover held. It leaves coverRetryAt alone, so callers decide when the next
// search may start.
void SoldierAgent::LeaveCover() {
  if (auto* cp = cover.get()) cp->Release(this);
  cover.Reset();
  hasCoverSpot = false;
  coverPhase = CoverPhase::None;
  coverCycle = 0;
}

void SoldierAgent::CombatTactical(float dt) {
  const float now = engine::Time::GameTime();
  auto* t = target.get();
  const Vector3 threatEye = t ? t->HeadPoint() : lastKnown + Vector3::up * 1.6f;
  const bool recheck = perceptionTimer < dt;  // once per perception tick
  if (coverPhase == CoverPhase::None) {
    // The time is checked first, because FindCover casts many rays. After a failure it waits 2 s,
    // and the soldier skirmishes meanwhile.
    if (now >= coverRetryAt && FindCover()) {
      coverPhase = CoverPhase::Moving;
      hasDestination = false;
    } else {
      if (now >= coverRetryAt) coverRetryAt = now + 2;
      CombatSkirmish(dt);
      return;
    }
  }
  if (recheck && !IsCoverFrom(coverSpot, threatEye)) {
    // Flanked, or the threat moved: this spot no longer hides us.
    LeaveCover();
    // Allows a new search in the very next frame, without the 2 s wait.
    coverRetryAt = now;
    return;
  }
  auto* h = health.get();
  switch (coverPhase) {
    case CoverPhase::Moving:
      SetCrouch(false);
      MoveTo(coverSpot, _runSpeed, 0.1f);
      if (FlatDistance(transform().Position(), coverSpot) < 0.6f) {
        coverPhase = CoverPhase::Hide;
        coverTimer = rng.RangeFloat(1, 2);
        coverCycle = 0;
        // The mark for the damage check below; it is not renewed between peeks, so losses add up
        // over the whole stay.
        healthAtCover = h ? h->Health() : 0;
      }
      break;
    case CoverPhase::Hide:
      SetCrouch(true);
      if (auto* gun = _gun.get(); gun && gun->Rounds() < gun->Magazine() / 2) gun->StartReload();
      coverTimer -= dt;
      // A reload prolongs the hiding, so the soldier does not stand up with a gun that cannot
      // fire.
      if (coverTimer <= 0 && !IsGunReloading()) {
        coverPhase = CoverPhase::Peek;
        coverTimer = rng.RangeFloat(1.5f, 3);
      }
      break;
    case CoverPhase::Peek:
      SetCrouch(false);
      coverTimer -= dt;
      if (coverTimer <= 0) {
        coverPhase = CoverPhase::Hide;
        coverTimer = rng.RangeFloat(1, 2);
        // After the set number of peeks the spot is given up; LeaveCover then overrides the Hide
        // phase set just above.
        if (++coverCycle >= _coverCycles) {
          LeaveCover();
          coverRetryAt = now;
        }
      }
      break;
    default:
      break;
  }
  // With a maximum of 100, a soldier who arrived with 80 leaves once it is down to 45.
  if (h && InCover() && healthAtCover - h->Health() >= 0.35f * h->EffectiveMax()) {
    LeaveCover();  // hit hard here: move
    coverRetryAt = now;
  }
}

bool SoldierAgent::FriendInLine(const Vector3& from, const Vector3& to) const {
  auto* me = self.get();
  Vector3 d = to - from;
  float length = d.Magnitude();
  if (!me || length < 1e-3f) return false;
  Vector3 dir = d / length;
  for (auto* c : Combatant::All()) {
    if (c == me || c->GetFaction() != me->GetFaction() || !c->IsAlive()) continue;
    Vector3 rel = c->ChestPoint() - from;
    // Splits the friend's offset into the distance along the shot and the distance beside it. In a
    // shot of 20, a friend 10 ahead and 0.5 to the side blocks it; one 1 to the side does not.
    float along = Vector3::Dot(rel, dir);
    // Skips friends behind or right at the muzzle and those more than 0.5 beyond the aim point.
    if (along < 0.3f || along > length + 0.5f) continue;
    if ((rel - dir * along).Magnitude() < 0.8f) return true;
  }
  return false;
}

// Each early return just skips this frame's shot, and the next frame tries again. The gun's
// readiness is tested before any random draw, so waiting does not use up the stream.
void SoldierAgent::AimAndFire(float) {
  auto* t = target.get();
  auto* gun = _gun.get();
  if (!t || !gun || !targetVisible) return;
  const float now = engine::Time::GameTime();
  if (now < readyAt || !gun->CanFire()) return;
  const Vector3 from = gun->MuzzlePosition();
  // Mostly the chest; now and then the head.
  const Vector3 aim = rng.Value01() < 0.15f ? t->HeadPoint() : t->ChestPoint();
  Vector3 d = aim - from;
  float distance = d.Magnitude();
  if (distance > gun->Range() || distance < 1e-3f) return;
  Vector3 flatTo = Flat(d);
  // The body must have turned to within 25 degrees of the target. Only the heading counts, so
  // targets far above or below can still be shot at.
  if (flatTo.SqrMagnitude() > 1e-4f && Vector3::Angle(Flat(transform().Forward()), flatTo) > 25) return;
  if (FriendInLine(from, aim)) return;
  float ownSpeed = nav ? Flat(nav->Velocity()).Magnitude() : 0;
  float spread = gun->Spread(distance, ownSpeed, Flat(t->Velocity()).Magnitude());
  // A random direction inside the cone, denser towards its middle.
  Vector3 dir = d / distance;
  Vector3 side = Vector3::Cross(dir, Vector3::up);
  // For a shot straight up or down the cross product vanishes and cannot be normalised, so any
  // sideways axis serves.
  if (side.SqrMagnitude() < 1e-6f) side = Vector3::right;
  side = side.Normalized();
  Vector3 up = Vector3::Cross(side, dir).Normalized();
  // Turns the spread angle into a radius at distance 1: 2 degrees gives about 0.035, added
  // sideways to the unit direction.
  Vector2 offset = rng.PointInUnitCircle() * std::tan(spread * engine::Mathf::Deg2Rad);
  dir = (dir + side * offset.x + up * offset.y).Normalized();
  gun->Fire(dir, transform(), GetFaction());
}

// ---- death ----

void SoldierAgent::Kill() {
  if (mode == Mode::Dead) return;
  // Death goes through the health component first, with damage above health and shields together.
  // If that already set Mode::Dead, the steps below are skipped; without health, or with it
  // already spent, they run here.
  if (auto* h = health.get(); h && !h->IsDead()) {
    h->ApplyDamage(h->Health() + h->Shields() + 1000, nullptr);
    if (mode == Mode::Dead) return;
  }
  StopAndGoLimp();
  FinishDeath();
}

void SoldierAgent::StopAndGoLimp() {
  if (mode == Mode::Dead) return;
  // Set before anything is torn down, so a repeated call returns at the top.
  mode = Mode::Dead;
  LeaveCover();
  target.Reset();
  targetVisible = false;
  if (auto* n = nav.get()) n->SetEnabled(false);
  if (auto* c = self.get()) c->SetEnabled(false);
  if (auto* gun = _gun.get()) gun->SetEnabled(false);
  auto* rag = GetComponent<RagdollManager>();
  if (rag && RagdollManager::Simulation() && rag->initialized()) {
    // The request is carried out in a later late update, so this returns without changing layers;
    // Update does that once the full ragdoll has begun. The last argument bypasses the hit
    // interval.
    rag->startRagdoll({}, {}, {}, true);
    return;
  }
  MoveToDeadLayer();
  if (auto* a = _animator.get(); a && animatorReady && HasState(*a, "Die")) {
    a->CrossFadeInFixedTime("Die", 0.1f);
    return;
  }
  // Zero starts the fall in Topple; a negative value or 0.5 and above means no fall is running.
  toppleTimer = 0;
}

void SoldierAgent::MoveToDeadLayer() {
  // Set even if the layer does not exist, so Update does not try again every frame.
  deadLayerSet = true;
  int layer = engine::LayerMask::NameToLayer(_deadLayer);
  if (layer < 0) return;
  for (auto* zone : gameObject().GetComponentsInChildren<SoldierHitZone>(true))
    zone->gameObject().SetLayer(layer);
}

void SoldierAgent::FinishDeath() {
  aiDeath.Invoke();
  // Components bound by name in the layout (the radar's marker) hear it too.
  gameObject().SendMessage("OnAIDeath");
  // The delay leaves the body lying for a while, and the object still exists while the listeners
  // above run.
  engine::Destroy(&gameObject(), _removeDelay);
}

void SoldierAgent::Topple(float dt) {
  if (toppleTimer < 0 || toppleTimer >= 0.5f) return;
  auto* body = _body.get();
  if (!body) body = &transform();
  float before = toppleTimer;
  toppleTimer = std::min(0.5f, toppleTimer + dt);
  // Turns by the share of this step, and the shares add up to exactly 90 degrees: 0.1 s gives 18.
  // The clamp above shortens the last step.
  float degrees = 90.0f * (toppleTimer - before) / 0.5f;
  body->RotateAround(body->Position(), transform().Right(), degrees);
}

// ---- animation ----

void SoldierAgent::FeedAnimator(float dt) {
  const Vector3 p = transform().Position();
  // Taken from the actual change of position, so the animation matches what the body did, not what
  // the agent intended. A tiny dt gives zero instead of a huge value.
  Vector3 raw = dt > 1e-5f ? (p - lastPosition) / dt : Vector3{};
  lastPosition = p;
  // Closes part of the gap each frame: 0.03 s covers a fifth of it. The cap at 1 keeps a frame
  // longer than 0.15 s from overshooting.
  smoothedVelocity = smoothedVelocity + (raw - smoothedVelocity) * std::min(1.0f, dt / 0.15f);
  if (auto* body = _body.get(); body && !animatorReady) {
    // No animation to crouch with: sink the body.
    Vector3 local = body->LocalPosition();
    float want = bodyRestY - (crouching ? _crouchDrop : 0.0f);
    local.y = engine::Mathf::MoveTowards(local.y, want, 3.0f * dt);
    body->SetLocalPosition(local);
  }
  auto* a = _animator.get();
  if (!a || !animatorReady) return;
  // In the soldier's own axes z is forward and x sideways, so walking backwards gives a negative
  // Speed.
  Vector3 local = transform().InverseTransformDirection(smoothedVelocity);
  // Each parameter is checked first, so a controller may define only some of them.
  if (a->HasParameter(hashSpeed)) a->SetFloat(hashSpeed, local.z);
  if (a->HasParameter(hashDirection)) a->SetFloat(hashDirection, local.x);
  if (a->HasParameter(hashCrouch)) a->SetBool(hashCrouch, crouching);
  if (a->HasParameter(hashAim)) a->SetBool(hashAim, targetVisible);
  auto* gun = _gun.get();
  if (a->HasParameter(hashFire)) a->SetBool(hashFire, gun && gun->FiredWithin(0.15f));
  if (a->HasParameter(hashReload)) a->SetBool(hashReload, gun && gun->IsReloading());
}

}  // namespace SoldierAI
