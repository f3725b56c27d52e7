#pragma once
// The brain of a soldier. It perceives hostiles from the registry of combatants (every 0.2 s of
// game time: a cone ahead, a small circle all round, a clear line to the chest or head), remembers
// the last place it saw one, and either fights by its combat type or, knowing of no one, follows
// its idle behaviour. It walks with the navmesh agent on its object, aims with a reaction time and
// a spread that grows with distance and movement, and never fires through a friend.
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/base/Event.h"
#include "engine/base/Random.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "game/gameplay/ai/SoldierTypes.h"

namespace engine {
class NavMeshAgent;
}  // namespace engine

namespace SoldierAI {

class Combatant;
class CoverPoint;
class SoldierGun;
class SoldierHealth;
class SoldierSquadLeader;

class SoldierAgent : public engine::Behaviour {
 public:
  enum class Mode { Idle, Combat, Follow, Dead };

  IdleBehaviour GetIdleBehaviour() const { return _idleBehaviour; }
  // Custom keeps the current choice (the template's).
  void SetIdleBehaviour(IdleBehaviour value);
  AIType GetAIType() const { return _aiType; }
  void SetAIType(AIType value);
  bool IsGunReloading() const;
  engine::Event<>& OnAIDeath() { return aiDeath; }

  // Makes the soldier aware of whoever `from` belongs to. Null means an unseen source (a grenade),
  // which the player threw.
  void RevealAttacker(engine::Transform* from);
  // Death step of the health: stop everything and let the body fall.
  void StopAndGoLimp();
  // Death step of the agent: OnAIDeath, then the body goes after the removal delay.
  void FinishDeath();

  bool IsDead() const { return mode == Mode::Dead; }
  Mode CurrentMode() const { return mode; }
  Combatant* Target() const;
  bool TargetVisible() const { return targetVisible; }
  bool IsCrouching() const { return crouching; }
  SoldierGun* Gun() const { return _gun.get(); }
  SoldierHealth* Health() const { return health.get(); }
  Faction GetFaction() const;
  CoverPoint* Cover() const { return cover.get(); }
  bool InCover() const { return coverPhase == CoverPhase::Hide || coverPhase == CoverPhase::Peek; }
  // Where a fallback cover spot was found, when the soldier holds no marker.
  const engine::Vector3& CoverSpot() const { return coverSpot; }
  bool HasCoverSpot() const { return hasCoverSpot; }

  // Squad members follow their leader instead of idling; null stops following.
  void SetLeader(SoldierSquadLeader* leader);
  bool FollowsLeader() const { return _followLeader; }
  engine::Transform* LeaderTransform() const;

  void SetPatrolPoints(std::vector<engine::Transform*> points);
  void SetMoveTarget(engine::Transform* target) { _moveTarget.Reset(target); }
  void SetSeed(int seed);
  // Where the per-soldier seeds of soldiers without their own start counting (a run's seed).
  static void SetFirstSeed(int seed) { nextSeed = seed; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;

  template <class V>
  void Fields(V& v) {
    v("_idleBehaviour", _idleBehaviour);
    v("_aiType", _aiType);
    v("_gun", _gun);
    v("_eye", _eye);
    v("_body", _body);
    v("_animator", _animator);
    v("_viewDistance", _viewDistance);
    v("_viewAngle", _viewAngle);
    v("_nearSense", _nearSense);
    v("_perceptionInterval", _perceptionInterval);
    v("_memory", _memory);
    v("_reactionMin", _reactionMin);
    v("_reactionMax", _reactionMax);
    v("_walkSpeed", _walkSpeed);
    v("_runSpeed", _runSpeed);
    v("_crouchSpeed", _crouchSpeed);
    v("_turnSpeed", _turnSpeed);
    v("_berserkDistance", _berserkDistance);
    v("_skirmishMin", _skirmishMin);
    v("_skirmishMax", _skirmishMax);
    v("_strafeInterval", _strafeInterval);
    v("_coverSearchRadius", _coverSearchRadius);
    v("_coverCycles", _coverCycles);
    v("_patrolPoints", _patrolPoints);
    v("_moveTarget", _moveTarget);
    v("_wanderRadius", _wanderRadius);
    v("_followLeader", _followLeader);
    v("_followMin", _followMin);
    v("_followMax", _followMax);
    v("_warpDistance", _warpDistance);
    v("_stuckSeconds", _stuckSeconds);
    v("_removeDelay", _removeDelay);
    v("_crouchDrop", _crouchDrop);
    v("_deadLayer", _deadLayer);
    v("_seed", _seed);
  }

 private:
  enum class CoverPhase { None, Moving, Hide, Peek };

  void Perceive();
  bool CanSee(const Combatant& other, float distance) const;
  void Remember(Combatant& other, bool seen);
  bool KnowsTarget() const;
  void Combat(float dt);
  void CombatBerserker();
  void CombatSkirmish(float dt);
  void CombatTactical(float dt);
  void Idle(float dt);
  void Follow(float dt);
  void AimAndFire(float dt);
  void FaceTowards(const engine::Vector3& point, float dt);
  bool FriendInLine(const engine::Vector3& from, const engine::Vector3& to) const;
  bool FindCover();
  bool IsCoverFrom(const engine::Vector3& spot, const engine::Vector3& threatEye) const;
  void LeaveCover();
  void SetCrouch(bool value);
  bool MoveTo(const engine::Vector3& point, float speed, float stopping = 0.3f);
  bool Arrived(float slack = 0.4f) const;
  void CheckStuck(float dt);
  void FeedAnimator(float dt);
  engine::Vector3 EyePosition() const;
  Combatant* NearestHostile() const;
  void Kill();
  void Topple(float dt);
  void MoveToDeadLayer();
  static int SightMask();

  IdleBehaviour _idleBehaviour = IdleBehaviour::Search;
  AIType _aiType = AIType::Berserker;
  engine::Ref<SoldierGun> _gun;
  engine::Ref<engine::Transform> _eye;
  engine::Ref<engine::Transform> _body;  // lowered to crouch where no animation does it
  engine::Ref<engine::Animator> _animator;
  float _viewDistance = 40;  // m
  float _viewAngle = 140;    // degrees, the whole cone
  float _nearSense = 5;      // m, sensed all round
  float _perceptionInterval = 0.2f;
  float _memory = 8;          // s a lost target is still hunted
  float _reactionMin = 0.4f;  // s from first sight to the first shot
  float _reactionMax = 0.8f;
  float _walkSpeed = 2.2f;  // m/s
  float _runSpeed = 4.2f;
  float _crouchSpeed = 1.4f;
  float _turnSpeed = 360;      // degrees/s
  float _berserkDistance = 8;  // m
  float _skirmishMin = 6;
  float _skirmishMax = 18;
  float _strafeInterval = 3;      // s
  float _coverSearchRadius = 18;  // m
  int _coverCycles = 3;           // peek-and-hide cycles before moving to other cover
  std::vector<engine::Ref<engine::Transform>> _patrolPoints;
  engine::Ref<engine::Transform> _moveTarget;
  float _wanderRadius = 15;
  bool _followLeader = false;
  float _followMin = 3;
  float _followMax = 6;
  float _warpDistance = 30;
  float _stuckSeconds = 5;
  float _removeDelay = 6;
  float _crouchDrop = 0.6f;  // m the body sinks when crouching without animation
  std::string _deadLayer = "Ragdoll";
  int _seed = 0;  // 0: a new seed per soldier

  Mode mode = Mode::Idle;
  engine::Random rng{1};
  engine::Ref<engine::NavMeshAgent> nav;
  engine::Ref<Combatant> self;
  engine::Ref<SoldierHealth> health;
  engine::Ref<SoldierSquadLeader> leader;
  mutable engine::Ref<engine::Transform> player;  // followed when no leader is set
  engine::Event<> aiDeath;

  // Perception and memory.
  float perceptionTimer = 0;
  engine::Ref<Combatant> target;
  bool targetVisible = false;
  engine::Vector3 lastKnown;
  float lastSeenAt = -1000;
  float readyAt = 0;  // reaction time: no shot before this

  // Movement.
  float replanTimer = 0;
  float strafeTimer = 0;
  bool crouchAtSpot = false;
  bool deadLayerSet = false;
  float toppleTimer = -1;  // the fall of a body without ragdoll or death animation
  static int nextSeed;
  int patrolIndex = 0;
  engine::Vector3 lastDestination;
  bool hasDestination = false;
  bool crouching = false;
  float bodyRestY = 0;
  float followSide = 1;
  float stuckTimer = 0;
  engine::Vector3 stuckCheckpoint;
  int stuckStrikes = 0;
  float offMeshTimer = 0;

  // Tactical.
  engine::Ref<CoverPoint> cover;
  engine::Vector3 coverSpot;
  bool hasCoverSpot = false;
  CoverPhase coverPhase = CoverPhase::None;
  float coverTimer = 0;
  int coverCycle = 0;
  float healthAtCover = 0;
  float coverRetryAt = 0;

  // Animator parameters present on the controller.
  int hashSpeed = 0, hashDirection = 0, hashCrouch = 0, hashAim = 0, hashFire = 0, hashReload = 0;
  bool animatorReady = false;
  engine::Vector3 smoothedVelocity;
  engine::Vector3 lastPosition;
};

}  // namespace SoldierAI
