/*
 * Decides each frame whether the soldier patrols, follows a leader or fights, and plays its
 * footsteps. A visible enemy comes first and stays the target until it dies or another heads the
 * visible list; without one the soldier follows its leader, or patrols if it has none. Fighting
 * steers the nav agent and switches the attack system's firing loop on and off. The speed set for
 * the current gait also picks the step length.
 */
#include "game/gameplay/ai/AIController.h"

#include <cmath>

#include "engine/nav/NavMeshAgent.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "game/core/AudioSourceExtension.h"
#include "game/gameplay/ai/AIAttackSystem.h"
#include "game/gameplay/ai/AIFieldOfView.h"
#include "game/gameplay/ai/AIReloadSystem.h"

namespace Ferrox::AI {

using engine::Vector3;

void AIController::Awake() {
  attackSystem.Reset(GetComponent<AIAttackSystem>());
  fieldOfView.Reset(GetComponent<AIFieldOfView>());
  navMeshAgent.Reset(GetComponent<engine::NavMeshAgent>());
  audioSource.Reset(GetComponent<engine::AudioSource>());
}

void AIController::Start() {
  patrolSystem.Initialize(&transform(), navMeshAgent.get());
  cacheChangePositionDelay = changePositionDelay;
}

void AIController::SetSeed(int seed) {
  rng.Reseed(seed);
  // Each part gets its own derived seed so their random sequences differ: 2 gives 69 here and 37
  // for the attack system, which is reached only after Awake has found it.
  patrolSystem.SetSeed(seed * 31 + 7);
  if (auto* a = attackSystem.get()) a->SetSeed(seed * 17 + 3);
}

Vector3 AIController::GetVelocity() const {
  auto* a = navMeshAgent.get();
  return a ? a->Velocity() : Vector3{};
}

void AIController::ControllerEnabled(bool enabled) {
  SetEnabled(enabled);
  if (auto* f = fieldOfView.get()) f->SetEnabled(enabled);
  if (auto* a = attackSystem.get()) {
    a->SetEnabled(enabled);
    if (auto* r = a->GetReloadSystem()) r->SetEnabled(enabled);
  }
}

void AIController::SetSpeed(float value) {
  speed = value;
  if (auto* a = navMeshAgent.get()) a->SetSpeed(value);
}

void AIController::Update() {
  UpdateAIStates();
  ProgressStepCycle(speed);
}

void AIController::TurnTowards(const Vector3& point) {
  Vector3 to = point - transform().Position();
  to.y = 0;
  if (to.SqrMagnitude() < 1e-6f) return;
  auto want = engine::Quaternion::LookRotation(to.Normalized());
  // Covers a share of the remaining angle, so the turn slows as it nears its end: 0.02 s at a
  // rotate speed of 5 covers a tenth.
  transform().SetRotation(
      engine::Quaternion::Slerp(transform().Rotation(), want, engine::Time::DeltaTime() * rotateSpeed));
}

void AIController::UpdateAIStates() {
  auto* fov = fieldOfView.get();
  auto* attack = attackSystem.get();
  const int visible = fov ? fov->GetVisibleTargetsCount() : 0;
  if (visible == 0 && !enemyTarget) {
    if (attack) attack->StopShooting();
    isCrouch = false;
    if (target) {
      UpdateFollow();
    } else {
      SetSpeed(runSpeed);
      patrolSystem.Update();
    }
  } else if (visible > 0) {
    auto* first = fov->GetVisibleTarget(0);
    if (first && first != enemyTarget.get()) {
      enemyTarget.Reset(first);
      enemyHealth.Reset(first->gameObject().GetComponent<Runtime::IHealth>());
    }
    if (enemyTarget) UpdateAttack();
  }
  // A target known to be dead is dropped; one merely out of sight is kept (and shot at).
  if (enemyTarget && enemyHealth && !enemyHealth->IsAlive()) {
    enemyTarget.Reset();
    enemyHealth.Reset();
  }
}

void AIController::UpdateFollow() {
  auto* leader = target.get();
  auto* agent = navMeshAgent.get();
  if (!leader || !agent) return;
  TurnTowards(leader->Position());
  agent->SetDestination(leader->Position());
  agent->SetStoppingDistance(stoppingFollowDistance);
  float d = Vector3::Distance(transform().Position(), leader->Position());
  // Bands are tested from near to far, so their limits must grow in that order; past the last one
  // the current speed stays.
  if (d <= followWalkDistance)
    SetSpeed(walkSpeed);
  else if (d <= followRunDistance)
    SetSpeed(runSpeed);
  else if (d <= followSprintDistance)
    SetSpeed(sprintSpeed);
}

void AIController::UpdateAttack() {
  auto* enemy = enemyTarget.get();
  auto* agent = navMeshAgent.get();
  auto* attack = attackSystem.get();
  if (!enemy || !agent) return;
  const Vector3 me = transform().Position();
  const float d = Vector3::Distance(me, enemy->Position());
  if (d <= minShoothingDistance || d >= maxShoothingDistance) {
    if (d <= minShoothingDistance) {
      if (attack) attack->StartShooting(enemy);
      TurnTowards(enemy->Position());
      agent->SetDestination(me - transform().Forward() * 2.0f);
    } else {
      if (attack) attack->StopShooting();
      agent->SetDestination(enemy->Position());
    }
    isCrouch = false;
    SetSpeed(runSpeed);
    return;
  }
  if (attack) attack->StartShooting(enemy);
  cacheChangePositionDelay -= engine::Time::DeltaTime();
  // Until the timer runs out the soldier keeps its chosen spot: it walks there turning to the
  // enemy, and stops within half a unit of it.
  if (cacheChangePositionDelay > 0) {
    if (Vector3::Distance(me, chPosition) <= 0.5f) {
      if (nextCrouch) {
        isCrouch = true;
        SetSpeed(crouchSpeed);
      }
      agent->SetIsStopped(true);
    } else {
      TurnTowards(enemy->Position());
    }
    return;
  }
  // Lifts the stop set on arrival, or the agent would not walk to the new spot.
  agent->SetIsStopped(false);
  nextCrouch = canCrouch && rng.Value01() < 0.5f;
  // The radius is what is left to the maximum range: 30 away with a limit of 50 gives 20, so the
  // new spot is at most 50 from where the enemy stands now.
  const float radius = std::abs(d - maxShoothingDistance);
  engine::Vector2 u = rng.PointInUnitCircle();
  chPosition = me + Vector3{u.x * radius, 0, u.y * radius};
  agent->SetDestination(chPosition);
  cacheChangePositionDelay = changePositionDelay;
}

// Exact comparison works because this class passes the speed setter one of these very fields; when
// two gaits share a speed, the first match wins.
float AIController::GetStepLength() {
  if (speed == walkSpeed) return walkStepLength;
  if (speed == runSpeed) return runStepLength;
  if (speed == sprintSpeed) return sprintStepLength;
  if (speed == crouchSpeed) return crouchStepLength;
  return 1;
}

engine::AudioClip* AIController::GetStepSound() {
  if (!footstepProperties) return nullptr;
  return footstepProperties->SoundAt(transform().Position(), Runtime::FootstepProperty::Kind::Step);
}

void AIController::ProgressStepCycle(float gaitSpeed) {
  Vector3 v = GetVelocity();
  v.y = 0;
  if (v.SqrMagnitude() <= 0) return;
  // Real speed and gait both feed the counter: moving at 4 with a gait speed of 4, a step length
  // of 0.5 and a fixed step of 0.02 s, it gains 0.12 a call.
  stepCycle += (v.Magnitude() + GetStepLength() * gaitSpeed) * engine::Time::FixedDeltaTime();
  if (stepCycle <= nextStep) return;
  // Counted from the current total, not the old threshold, so a long jump gives one sound.
  nextStep = stepCycle + stepInterval;
  if (auto* clip = GetStepSound())
    OVFramework::Framework::Audio::AudioSourceExtension::PlayOneShotExt(audioSource.get(), clip);
}

}  // namespace Ferrox::AI
