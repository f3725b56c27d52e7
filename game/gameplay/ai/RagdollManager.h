#pragma once
// The soldier body's physical hit reaction. A hit flinches the parts hit for a moment while the
// anchor parts (the knees) hold, then the body blends back into its animation; a strong hit, or
// one on every anchor, throws the whole body into a ragdoll. Requests are recorded and carried out
// in the next late update, after the animation has posed the bones for the frame.
// The whole reaction sits behind a switch (SetSimulation): off, requests are still accepted and
// the state machine runs, but no bone is handed to physics.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/base/Quaternion.h"
#include "engine/base/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace OVFramework::Framework::RagdollSystem {

enum class BodyParts {
  Spine = 0,
  Chest = 1,
  Head = 2,
  LeftShoulder = 3,
  RightShoulder = 4,
  LeftElbow = 5,
  RightElbow = 6,
  LeftHip = 7,
  RightHip = 8,
  LeftKnee = 9,
  RightKnee = 10,
  BODY_PART_COUNT = 11,
  None = 12
};

using VoidFunc = std::function<void()>;

// One bone of the body, in bone order.
struct BodyPartInfo {
  BodyParts bodyPart = BodyParts::None;
  int index = -1;  // the body-part index of the bone's hit zone
  engine::Ref<engine::Transform> transform;
  engine::Ref<engine::Transform> orig_parent;
  std::vector<engine::Ref<engine::Collider>> colliders;
  engine::Ref<engine::Rigidbody> rigidBody;
  engine::Vector3 transitionPosition;
  engine::Quaternion transitionRotation;
  engine::Vector3 extraForce;  // velocity change applied each ragdoll frame
  bool anchorLocked = false;   // an anchor held in place during a flinch
  engine::Vector3 anchorPosition;
  engine::Vector3 pendingPush;  // impulse waiting for the next late update
  engine::Vector3 previusPosition;
  engine::Vector3 customVelocity;  // the last velocity handed to the part
};

class RagdollManager : public engine::Behaviour {
 public:
  enum class RagdollState { Ragdoll = 0, Blend = 1, GettingUpAnim = 2, Animated = 3 };
  enum class HitIntervals { Always = 0, OnBlend = 1, OnGettingUp = 2, OnAnimated = 3, Timed = 4 };

  // Process-wide switch of the physical part; the game keeps it on, tests and benches may not.
  static void SetSimulation(bool on) { SimulationSlot() = on; }
  static bool Simulation() { return SimulationSlot(); }

  virtual int bodypartCount() const = 0;

  void startHitReaction(std::vector<int> hit_parts, const engine::Vector3& forceVelocity,
                        bool ignoreHitInterval);
  void startRagdoll(std::vector<int> hit_parts = {}, std::optional<engine::Vector3> hitForce = {},
                    std::optional<engine::Vector3> overallHitForce = {}, bool ignoreHitInverval = false);
  void blendToMecanim();
  // Null past the end of the part list, and for negative parts.
  BodyPartInfo* getBodyPartInfo(int part);
  // End of a get-up animation (animation event "OnGetUp").
  void OnGetUp();
  // An impulse (N·s) on a part, applied once at the next late update while physics drives the body.
  void AddPush(int part, const engine::Vector3& impulse);

  bool initialized() const { return isInitialized; }
  bool acceptHit() const { return acceptHitNow; }
  RagdollState state() const { return currentState; }
  bool isGettingUp() const { return gettingUp; }
  bool isFullRagdoll() const { return fullRagdoll; }
  engine::Transform* rootTransform() const { return root.get(); }
  float ragdollEventTime() const { return eventTime; }
  void setRagdollEventTime(float value) { eventTime = value; }
  // True while physics drives the bones.
  bool PhysicsOn() const { return physicsOn; }
  int ActiveLayer() const { return activeLayer; }
  int InactiveLayer() const { return inactiveLayer; }
  // The parts of the last accepted flinch that stayed anchored.
  std::vector<int> HeldAnchors() const;
  // Seconds the current flinch lasts.
  float FlinchLength() const { return flinchLength; }
  bool Flinching() const { return flinching; }
  // Runs the common initialisation now rather than at Start (tools, tests).
  bool Initialize();

  VoidFunc OnBlendEnd, OnTimeEnd, LastEvent, OnGetUpFunc, OnHit, OnStartTransition;

  void Start() override;
  void LateUpdate() override;

  template <class V>
  void Fields(V& v) {
    v("RagdollBones", RagdollBones);
    v("activeColLayerName", activeColLayerName);
    v("inactiveColLayerName", inactiveColLayerName);
    v("useJoints", useJoints);
    v("blendTime", blendTime);
    v("hitTimeInterval", hitTimeInterval);
    v("hitResistance", hitResistance);
    v("hitReactionTolerance", hitReactionTolerance);
    v("hitReactionTimeModifier", hitReactionTimeModifier);
    v("velocityModifier", velocityModifier);
    v("hitInterval", hitInterval);
  }

  std::vector<engine::Ref<engine::Transform>> RagdollBones;
  std::string activeColLayerName = "ColliderLayer";
  std::string inactiveColLayerName = "ColliderInactiveLayer";
  bool useJoints = true;
  float blendTime = 0.4f;
  float hitTimeInterval = 0.25f;
  float hitResistance = 2;
  float hitReactionTolerance = 31;
  float hitReactionTimeModifier = 240;
  float velocityModifier = 0.5f;
  HitIntervals hitInterval = HitIntervals::Always;

 protected:
  // Common steps; false when the rig is unusable (logged).
  virtual bool initialize();
  virtual void _enableRagdoll(bool gravity);
  virtual void _disableRagdoll(bool makeCollidersTrigger);
  virtual void _startTransition();
  // Step of the blend's start after a full ragdoll: where and how the body stands up.
  virtual void GetUp();

  std::vector<BodyPartInfo> parts;
  std::vector<int> anchors;
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::Transform> root;
  bool isInitialized = false;

 protected:
  static bool& SimulationSlot() {
    static bool on = true;
    return on;
  }
  void DoHitReaction();
  void DoFullRagdoll();
  void RagdollUpdate(float dt);
  void BlendUpdate(float dt);
  void HoldAnchors(const std::vector<int>& hitParts);
  void ReleaseAnchors();
  void SetPartVelocity(int part, const engine::Vector3& v);
  void ReparentBones(bool toSelf);
  void MakeJoints();
  void ClearRequest();
  // Where a get-up would stand: the ground under `from`, or `from` itself.
  engine::Vector3 Landing(const engine::Vector3& from) const;

  RagdollState currentState = RagdollState::Animated;
  float eventTime = 6;
  float timeSinceHit = 0;
  float blendTimer = 0;
  float ragdollTime = 0;
  float flinchTimer = 0;
  float flinchLength = 0;
  bool flinching = false;
  bool physicsOn = true;
  bool acceptHitNow = true;
  bool fullRagdoll = false;
  bool gettingUp = false;
  bool getUpAllowed = true;
  bool hitWhileGettingUp = false;
  bool pendingHit = false, pendingRagdoll = false, pendingBlend = false;
  bool ignoreInterval = false;
  std::vector<int> hitParts;
  engine::Vector3 hitVelocity;
  std::optional<engine::Vector3> ragdollHitForce, overallVelocity;
  VoidFunc internalOnHit;
  int activeLayer = -1;
  int inactiveLayer = -1;
  std::vector<engine::Vector3> initialLocalPositions;
  std::vector<engine::Quaternion> initialLocalRotations;
  std::vector<engine::Ref<engine::Joint>> madeJoints;
  bool animatorWasRootMotion = false;
  engine::AnimatorUpdateMode animatorMode = engine::AnimatorUpdateMode::Normal;
  bool initTried = false;
};

// Humanoid rigs: eleven parts in BodyParts order, the knees as anchors, get-up animations.
class RagdollManagerHum : public RagdollManager {
 public:
  int bodypartCount() const override { return static_cast<int>(BodyParts::BODY_PART_COUNT); }
  template <class V>
  void Fields(V& v) {
    RagdollManager::Fields(v);
    v("enableGetUpAnimation", enableGetUpAnimation);
    v("nameOfGetUpFromBackState", nameOfGetUpFromBackState);
    v("nameOfGetUpFromFrontState", nameOfGetUpFromFrontState);
  }
  bool enableGetUpAnimation = true;
  std::string nameOfGetUpFromBackState = "GetUpBack";
  std::string nameOfGetUpFromFrontState = "GetUpFront";

 protected:
  bool initialize() override;
  void _startTransition() override;
  void GetUp() override;

 private:
  engine::Ref<engine::Transform> orient;
};

// Any other rig; its anchors are the parts whose record is marked as a knee.
class RagdollManagerGen : public RagdollManager {
 public:
  int bodypartCount() const override { return static_cast<int>(parts.size()); }

 protected:
  bool initialize() override;
};

}  // namespace OVFramework::Framework::RagdollSystem
