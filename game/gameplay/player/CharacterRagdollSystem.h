/*
 * Declares the ragdoll component, the interface through which other code drives it, and two small
 * records it keeps per body and per transform. The component owns the state, and its private steps
 * move it on, so callers ask for a change and read State or IsRagdolled. The records and bone
 * references are filled in Awake and hold engine references that can become empty, which is why
 * users check the pointers they get.
 */
#pragma once
// Turns an animated humanoid into a ragdoll when it falls fast, waits until the body lies still,
// then stands it up with a get-up animation while blending from the ragdoll pose back to it.
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/base/Quaternion.h"
#include "engine/base/Ray.h"
#include "engine/base/Vector3.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Transform.h"
#include "game/gameplay/player/IController.h"

namespace Ferrox::Runtime {

// Callers can use this without knowing the component. IsRagdolled is overloaded: without an
// argument it asks, with one it commands.
class IRagdollCallbacks {
 public:
  virtual ~IRagdollCallbacks() = default;
  virtual bool Raycast(const engine::Ray& ray, engine::RaycastHit& hit, float distance) = 0;
  virtual void AddExtraMove(const engine::Vector3& move) = 0;
  virtual bool IsRagdolled() const = 0;
  virtual void IsRagdolled(bool value) = 0;
};

// The values are not in running order: the cycle goes Animated, Ragdolled, WaitStablePosition,
// BlendToAnim and back to Animated.
enum class RagdollState { Animated = 0, WaitStablePosition = 1, Ragdolled = 2, BlendToAnim = 3 };

// Pairs a body with its joint and the joint's initial anchor. GetJoint is null for a body without
// a joint.
class RigidbodyComponent {
 public:
  explicit RigidbodyComponent(engine::Rigidbody* body);
  engine::Rigidbody* GetRigidBody() const { return rigidBody.get(); }
  engine::CharacterJoint* GetJoint() const { return joint.get(); }
  const engine::Vector3& GetConnectedAnchorDefault() const { return connectedAnchorDefault; }

 private:
  engine::Ref<engine::Rigidbody> rigidBody;
  engine::Ref<engine::CharacterJoint> joint;
  engine::Vector3 connectedAnchorDefault;
};

class TransformComponent {
 public:
  explicit TransformComponent(engine::Transform* t) : transform(t) {}
  engine::Transform* GetTransform() const { return transform.get(); }
  // The stored pair is the pose the ragdoll ended in and stays fixed during a blend; the other
  // pair is what was last written, used to notice that the animation has moved the bone.
  engine::Vector3 position, storedPosition;
  engine::Quaternion rotation = engine::Quaternion::identity, storedRotation = engine::Quaternion::identity;

 private:
  engine::Ref<engine::Transform> transform;
};

class CharacterRagdollSystem : public engine::Behaviour, public IRagdollCallbacks {
 public:
  static constexpr float RAGDOLL_TO_MECANIM_BLEND_TIME = 0.5f;  // s
  static constexpr float kFallSpeed = -10;                      // m/s that throws the body limp
  static constexpr float kStillSpeed = 0.1f;                    // m/s of the hips to get up
  static constexpr float kJointEaseTime = 0.3f;                 // s

  bool Raycast(const engine::Ray& ray, engine::RaycastHit& hit, float distance) override;
  void AddExtraMove(const engine::Vector3& move) override;
  // Waiting to settle still counts as ragdolled, because physics drives the body in both states;
  // the blend does not count.
  bool IsRagdolled() const override {
    return ragdollState == RagdollState::WaitStablePosition || ragdollState == RagdollState::Ragdolled;
  }
  // True goes limp at once, while false only lets the body get up when it is still.
  void IsRagdolled(bool value) override;

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void LateUpdate() override;

  RagdollState State() const { return ragdollState; }
  const std::string& GetAnimationGetUpFromBelly() const { return animationGetUpFromBelly; }
  void SetAnimationGetUpFromBelly(std::string v) { animationGetUpFromBelly = std::move(v); }
  const std::string& GetAnimationGetUpFromBack() const { return animationGetUpFromBack; }
  void SetAnimationGetUpFromBack(std::string v) { animationGetUpFromBack = std::move(v); }
  float GetAirSpeed() const { return AirSpeed; }
  void SetAirSpeed(float v) { AirSpeed = v; }
  engine::Transform* GetHipsTransform() const { return hipsTransform.get(); }
  engine::Rigidbody* GetHipsTransformRigid() const { return hipsTransformRigid.get(); }
  float GetRagdollingEndTime() const { return ragdollingEndTime; }
  engine::Animator* GetAnimator() const { return animator.get(); }
  IController* GetControllerCallbacks() const { return controller.get(); }
  const std::vector<RigidbodyComponent>& Bodies() const { return rigidbodyComponents; }
  // The last state name played to stand up (tests and tools).
  const std::string& LastGetUp() const { return lastGetUp; }

  // Only the tuning values are listed here; references and state are rebuilt at run time.
  template <class V>
  void Fields(V& v) {
    v("animationGetUpFromBelly", animationGetUpFromBelly);
    v("animationGetUpFromBack", animationGetUpFromBack);
    v("AirSpeed", AirSpeed);
  }

 private:
  // Start passes false for touchController so that the initial setup leaves the controller as it
  // was.
  void ActivateRagdollParts(bool activate, bool touchController = true);
  void RagdollIn();
  void RagdollOut();
  void GetUp();
  // Takes a reference instead of a pointer because the routine lives across frames and the joint
  // may not.
  engine::Routine FixTransformAndEnableJoint(engine::Ref<engine::CharacterJoint> joint,
                                             engine::Vector3 defaultAnchor);
  float DistanceToFloor() const;
  bool CheckIfLieOnBack() const;
  engine::Vector3 RagdollDirection(bool onBack) const;
  engine::Transform* Bone(engine::HumanBodyBones bone, const char* name) const;

  std::string animationGetUpFromBelly = "GetUp.GetUpFromBelly";
  std::string animationGetUpFromBack = "GetUp.GetUpFromBack";
  // Used as a percentage in AddExtraMove, so 5 turns a move of 1 into 0.05 m/s.
  float AirSpeed = 5;
  // Game time at which the get-up started, and so the zero point of the blend.
  float ragdollingEndTime = 0;
  RagdollState ragdollState = RagdollState::Animated;
  engine::Ref<engine::Transform> hipsTransform;
  engine::Ref<engine::Rigidbody> hipsTransformRigid;
  // In order: where the ragdoll left the hips, where the animation last put them, and the mix last
  // written. GetUp zeroes the last two, so a new blend does not compare with an old one.
  engine::Vector3 storedHipsPosition, storedHipsPositionPrivAnim, storedHipsPositionPrivBlend;
  engine::Ref<engine::Animator> animator;
  engine::Ref<IController> controller;
  std::vector<RigidbodyComponent> rigidbodyComponents;
  std::vector<TransformComponent> transformComponents;
  std::string lastGetUp;
};

}  // namespace Ferrox::Runtime
