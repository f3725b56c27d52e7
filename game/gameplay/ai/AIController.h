/*
 * Declares the controller that ties together a small soldier's sight, gun, path agent, footsteps
 * and patrol route. The work is split into virtual steps for states, following, attacking and
 * footsteps, so a derived controller can replace one of them. Tuning values reach the object
 * through Fields, while the references to sibling components, the current enemy, the strafe spot
 * and the step counters are kept as private run-time state. Other code reads that state through
 * the getters and steers the soldier through SetTarget, SetSpeed and the patrol system.
 */
#pragma once
// The gameplay package's own small soldier: patrols or follows a leader, fights what its field of
// view reports from a preferred distance band with strafing and crouching, and plays footsteps.
#include "engine/audio/AudioSource.h"
#include "engine/base/Random.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "game/gameplay/ai/PatrolSystem.h"
#include "game/gameplay/player/FootstepProperties.h"
#include "game/gameplay/player/IController.h"
#include "game/gameplay/player/IHealth.h"

namespace engine {
// Only pointers and Refs to this type appear here, so its full header is left to the code that
// calls into it.
class NavMeshAgent;
}

namespace Ferrox::AI {

class AIAttackSystem;
class AIFieldOfView;

class AIController : public engine::Behaviour, public Runtime::IController {
 public:
  engine::Vector3 GetVelocity() const override;
  // Switches this controller, its sight, its gun and the gun's reload together.
  void ControllerEnabled(bool enabled) override;

  float GetSpeed() const { return speed; }
  void SetSpeed(float value);
  bool IsCrouch() const { return isCrouch; }
  AIAttackSystem* GetAIAttackSystem() const { return attackSystem.get(); }
  engine::Transform* GetTarget() const { return target.get(); }
  void SetTarget(engine::Transform* value) { target.Reset(value); }
  // Returns the live member, so changing its points or patrol type takes effect on this soldier at
  // once and must not outlive it.
  Runtime::PatrolSystem& GetPatrolSystem() { return patrolSystem; }
  engine::Transform* GetEnemyTarget() const { return enemyTarget.get(); }
  const engine::Vector3& GetChangePosition() const { return chPosition; }
  void SetSeed(int seed);

  float GetWalkSpeed() const { return walkSpeed; }
  void SetWalkSpeed(float v) { walkSpeed = v; }
  float GetRunSpeed() const { return runSpeed; }
  void SetRunSpeed(float v) { runSpeed = v; }
  float GetSprintSpeed() const { return sprintSpeed; }
  void SetSprintSpeed(float v) { sprintSpeed = v; }
  float GetCrouchSpeed() const { return crouchSpeed; }
  void SetCrouchSpeed(float v) { crouchSpeed = v; }
  bool CanCrouch() const { return canCrouch; }
  void SetCanCrouch(bool v) { canCrouch = v; }
  float GetChangePositionDelay() const { return changePositionDelay; }
  void SetChangePositionDelay(float v) { changePositionDelay = v; }
  float GetMaxShoothingDistance() const { return maxShoothingDistance; }
  void SetMaxShoothingDistance(float v) { maxShoothingDistance = v; }
  float GetMinShoothingDistance() const { return minShoothingDistance; }
  void SetMinShoothingDistance(float v) { minShoothingDistance = v; }

  virtual void UpdateAIStates();
  virtual void UpdateFollow();
  virtual void UpdateAttack();
  virtual void ProgressStepCycle(float speed);
  virtual engine::AudioClip* GetStepSound();
  virtual float GetStepLength();

  void Awake() override;
  void Start() override;
  void Update() override;

  // Hands each tunable to the visitor under a text key. The key is separate from the member name,
  // so renaming a member leaves its key alone, and changing a key breaks the match with values
  // stored under the old one. Run-time state such as speed, isCrouch and stepCycle is left out.
  template <class V>
  void Fields(V& v) {
    v("walkSpeed", walkSpeed);
    v("walkStepLength", walkStepLength);
    v("runSpeed", runSpeed);
    v("runStepLength", runStepLength);
    v("sprintSpeed", sprintSpeed);
    v("sprintStepLength", sprintStepLength);
    v("stepInterval", stepInterval);
    v("rotateSpeed", rotateSpeed);
    v("canCrouch", canCrouch);
    v("crouchSpeed", crouchSpeed);
    v("crouchStepLength", crouchStepLength);
    v("changePositionDelay", changePositionDelay);
    v("footstepProperties", footstepProperties);
    v("stoppingFollowDistance", stoppingFollowDistance);
    v("followWalkDistance", followWalkDistance);
    v("followRunDistance", followRunDistance);
    v("followSprintDistance", followSprintDistance);
    // The key keeps the same spelling as the member and its accessors; a corrected spelling in one
    // place would no longer match the others.
    v("maxShoothingDistance", maxShoothingDistance);
    v("minShoothingDistance", minShoothingDistance);
    v("target", target);
    v("patrolSystem", patrolSystem);
  }

 private:
  void TurnTowards(const engine::Vector3& point);

  float walkSpeed = 3, walkStepLength = 1.5f;
  float runSpeed = 5, runStepLength = 1.2f;
  float sprintSpeed = 7, sprintStepLength = 1;
  float stepInterval = 5;
  float rotateSpeed = 5;
  bool canCrouch = true;
  float crouchSpeed = 1.5f, crouchStepLength = 2;
  float changePositionDelay = 3;  // s between strafe spots
  Runtime::FootstepProperties* footstepProperties = nullptr;
  // The four follow distances rise from 3 through 5 and 7 to 11 by default; keep that order when
  // tuning them, so that the bands between them do not overlap.
  float stoppingFollowDistance = 3;
  float followWalkDistance = 5;
  float followRunDistance = 7;
  float followSprintDistance = 11;
  float maxShoothingDistance = 10;
  float minShoothingDistance = 3;
  engine::Ref<engine::Transform> target;  // a leader to follow
  Runtime::PatrolSystem patrolSystem;

  engine::Ref<AIAttackSystem> attackSystem;
  engine::Ref<AIFieldOfView> fieldOfView;
  engine::Ref<engine::NavMeshAgent> navMeshAgent;
  engine::Ref<engine::AudioSource> audioSource;
  // Run-time references, absent from Fields, so they start empty on every new soldier.
  engine::Ref<engine::Transform> enemyTarget;
  engine::Ref<Runtime::IHealth> enemyHealth;
  float speed = 0;
  bool isCrouch = false;
  float stepCycle = 0;
  float nextStep = 0;
  engine::Vector3 chPosition;
  bool nextCrouch = false;
  float cacheChangePositionDelay = 0;
  // A fixed default seed makes the random choices repeat from run to run.
  engine::Random rng{9};
};

}  // namespace Ferrox::AI
