/*
 * Declares the player's controller as one component that holds its helper systems by value and the
 * scene objects it needs by Ref. Other code reaches it through two interfaces: IPlayerController
 * for tuning values, movement flags and the systems, IController for the velocity and for
 * switching the controller. The systems are wired by Initialize, so it has to run before they are
 * relied on. Teleport raises an event that FPHealth listens to, which ties a sudden move of the
 * player to the fall measurement.
 */
#pragma once
// The first-person character: reads the movement axes, picks walk, run, sprint or crouch speed,
// moves the capsule, jumps, falls, times footsteps, pushes loose bodies, and drives the camera
// effects and the crouch, grab and climb systems it owns. Everything waits for the level to play.
#include "engine/audio/AudioSource.h"
#include "engine/base/Event.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "game/gameplay/player/CameraFOVKick.h"
#include "game/gameplay/player/CameraTilt.h"
#include "game/gameplay/player/FPCameraLook.h"
#include "game/gameplay/player/FPCrouch.h"
#include "game/gameplay/player/FPGrab.h"
#include "game/gameplay/player/FPSimpleClimb.h"
#include "game/gameplay/player/FootstepProperties.h"
#include "game/gameplay/player/FrameLatch.h"
#include "game/gameplay/player/IController.h"
#include "game/gameplay/player/IHealth.h"
#include "game/gameplay/player/IPlayerController.h"
#include "game/gameplay/player/UCurveControlledBob.h"
#include "game/gameplay/player/ULerpControlledBob.h"
#include "game/gameplay/weapons/PickupItemSystem.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace Ferrox::Runtime {

class FootstepProperties;
class IHealth;
class IInventory;

// The look, crouch, grab, climb and other systems are members, not pointers, so they live exactly
// as long as this object. A reference taken from one of their getters must not outlive the
// controller.
class FPController : public engine::Behaviour, public IPlayerController, public IController {
 public:
  void Awake() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;
  // Wires the sub-systems and switches the capsule on. The level calls it once after placing the
  // player; without a level controller Start does. Later calls do nothing.
  virtual void Initialize();
  void Update() override;
  void FixedUpdate() override;
  void OnControllerColliderHit(const engine::ControllerColliderHit& hit) override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  // Places the player at once: the look's targets, the fall reference and the vertical speed
  // start again from the new pose.
  void Teleport(const engine::Vector3& position, const engine::Quaternion& rotation);
  // Raised by Teleport, so fall damage measures from the new height.
  engine::Event<>& Teleported() { return teleported; }

  // IPlayerController
  float GetWalkSpeed() const override { return walkSpeed; }
  // Like the other tuning setters below, this stores the number as given, without a clamp or an
  // event. A caller that needs a range must apply it first, and must put the old value back itself
  // after a temporary change.
  void SetWalkSpeed(float v) override { walkSpeed = v; }
  float GetWalkStepLength() const override { return walkStepLength; }
  void SetWalkStepLength(float v) override { walkStepLength = v; }
  float GetRunSpeed() const override { return runSpeed; }
  void SetRunSpeed(float v) override { runSpeed = v; }
  float GetRunStepLength() const override { return runStepLength; }
  void SetRunStepLength(float v) override { runStepLength = v; }
  float GetSprintSpeed() const override { return sprintSpeed; }
  void SetSprintSpeed(float v) override { sprintSpeed = v; }
  float GetSprintStepLength() const override { return sprintStepLength; }
  void SetSprintStepLength(float v) override { sprintStepLength = v; }
  float GetStepInterval() const override { return stepInterval; }
  void SetStepInterval(float v) override { stepInterval = v; }
  SprintDirection GetSprintDirection() const override { return sprintDirection; }
  void SetSprintDirection(SprintDirection v) override { sprintDirection = v; }
  float GetJumpForce() const override { return jumpForce; }
  void SetJumpForce(float v) override { jumpForce = v; }
  bool GetSimulateJumpDirectionImpulse() const override { return simulateJumpDirectionImpulse; }
  void SetSimulateJumpDirectionImpulse(bool v) override { simulateJumpDirectionImpulse = v; }
  float GetJumpDirectionImpulse() const override { return jumpDirectionImpulse; }
  void SetJumpDirectionImpulse(float v) override { jumpDirectionImpulse = v; }
  bool GetAirControl() const override { return airControl; }
  void SetAirControl(bool v) override { airControl = v; }
  float GetAirControlSpeed() const override { return airControlSpeed; }
  void SetAirControlSpeed(float v) override { airControlSpeed = v; }
  float GetStickToGroundForce() const override { return stickToGroundForce; }
  void SetStickToGroundForce(float v) override { stickToGroundForce = v; }
  float GetGravityMultiplier() const override { return gravityMultiplier; }
  void SetGravityMultiplier(float v) override { gravityMultiplier = v; }
  // A plain pointer rather than a Ref, and null by default, so check the result before use.
  FootstepProperties* GetFootstepProperties() const override { return footstepProperties; }
  void SetFootstepProperties(FootstepProperties* v) override { footstepProperties = v; }
  // Null when no camera is set, so callers have to test it; the same goes for
  // GetCharacterController.
  engine::Camera* GetFPCamera() const override { return _FPCamera.get(); }
  void SetFPCamera(engine::Camera* v) override { _FPCamera = v; }
  // Gives the controller's own object, not a copy: a change made through the reference takes hold
  // here at once. The other system getters work the same way.
  FPCameraLook& GetCameraLook() override { return cameraLook; }
  CameraFOVKick& GetFovKickSystem() override { return fovKickSystem; }
  UCurveControlledBob& GetCurveControlledBobSystem() override { return curveControlledBobSystem; }
  ULerpControlledBob& GetJumpBobSystem() override { return jumpBobSystem; }
  FPCrouch& GetCrouchSystem() override { return crouchSystem; }
  FPGrab& GetGrabSystem() override { return grabSystem; }
  CameraTilt& GetCameraTilt() override { return cameraTilt; }
  FPSimpleClimb& GetClimbSystem() override { return climbSystem; }
  PickupItemSystem& GetPickupSystem() { return pickupSystem; }
  engine::CharacterController* GetCharacterController() const override { return characterController.get(); }
  bool FovKickIsEnabled() const override { return fovKickIsEnabled; }
  void SetFovKickEnabled(bool v) override { fovKickIsEnabled = v; }
  bool HeadBobIsEnabled() const override { return headBobIsEnabled; }
  void SetHeadBobEnabled(bool v) override { headBobIsEnabled = v; }
  // Compares with exactly 0, without a tolerance: a speed of 0.01 already counts as not idle.
  bool IsIdle() const override { return speed == 0; }
  bool IsJumping() const override { return isJumping; }
  // The walk, run and sprint answers are stored flags, not worked out from speed on the call, so
  // they are as fresh as the last update of those flags.
  bool IsWalking() const override { return isWalking; }
  bool IsRunning() const override { return isRunning; }
  bool IsSprinting() const override { return isSprinting; }
  bool IsGrounded() const override;

  // IController
  engine::Vector3 GetVelocity() const override;
  void ControllerEnabled(bool enabled) override;

  // Assigns over the existing member, so a reference taken earlier from GetCameraLook stays valid
  // and shows the new contents.
  void SetCameraLook(const FPCameraLook& look) { cameraLook = look; }
  // The look's pending rotation; only its yaw is used, in a frame without look input.
  void SetRotation(const engine::Quaternion& q) { cameraLook.SetTargetRot(q); }
  void SetTarget(engine::Transform* t) { cameraLook.SetTarget(t); }
  // Static: the answer depends on the arguments and not on a particular player. Mind the order,
  // vertical before horizontal; both are floats, so the compiler accepts a swap.
  static bool IsSprintDirection(SprintDirection direction, float vertical, float horizontal);

  // The player's health on this object (cached); null, logged once, when there is none.
  IHealth* Health();
  // The weapon holder's inventory under this object (cached); null, logged once, when there is none.
  IInventory* Invertory();
  bool IsAlive();
  bool IsReloading() const { return isReloading; }
  void IsReloading(bool value) { isReloading = value; }
  bool IsScoping() const { return isScoping; }
  // Ends a running field-of-view kick (the sight zoom takes the field of view over).
  void StopFovKick();
  // A weapon change counts as an action: sprinting waits again.
  void NotifyWeaponChanged();

  float Speed() const { return speed; }
  // A reference to the live member, as MoveDirection is: the numbers change under a caller who
  // keeps it. Copy the vector to compare one frame with the next.
  const engine::Vector2& InputVector() const { return input; }
  const engine::Vector3& MoveDirection() const { return moveDirection; }
  engine::CollisionFlags LastCollisionFlags() const { return collisionFlags; }
  bool Initialized() const { return initialized; }

  // Hands the visitor a key and a modifiable reference for each listed member, so one list can
  // serve both reading and writing. A new setting needs a line here or visitors won't see it.
  // Running state such as speed, moveDirection and the movement flags is left out, and so is
  // pickupSystem.
  template <class V>
  void Fields(V& v) {
    v("runSpeed", runSpeed);
    v("runStepLength", runStepLength);
    v("walkSpeed", walkSpeed);
    v("walkStepLength", walkStepLength);
    v("sprintSpeed", sprintSpeed);
    v("sprintStepLength", sprintStepLength);
    v("stepInterval", stepInterval);
    v("sprintDirection", sprintDirection);
    v("jumpForce", jumpForce);
    v("simulateJumpDirectionImpulse", simulateJumpDirectionImpulse);
    v("jumpDirectionImpulse", jumpDirectionImpulse);
    v("airControl", airControl);
    v("airControlSpeed", airControlSpeed);
    v("stickToGroundForce", stickToGroundForce);
    v("gravityMultiplier", gravityMultiplier);
    v("footstepProperties", footstepProperties);
    // The key has the same leading underscore as the member. Data stored by key depends on that
    // spelling, so changing it would cut the link.
    v("_FPCamera", _FPCamera);
    v("cameraLook", cameraLook);
    v("fovKickSystem", fovKickSystem);
    v("curveControlledBobSystem", curveControlledBobSystem);
    v("jumpBobSystem", jumpBobSystem);
    v("crouchSystem", crouchSystem);
    v("grabSystem", grabSystem);
    v("cameraTilt", cameraTilt);
    v("climbSystem", climbSystem);
    v("fovKickIsEnabled", fovKickIsEnabled);
    v("headBobIsEnabled", headBobIsEnabled);
  }

  // Counted from lastActionTime: an action at 10 s holds sprinting back until 12 s.
  static constexpr float kSprintDelay = 2.0f;  // s without an action before sprinting
  static constexpr float kSprintStickMagnitude = 0.6f;
  // At the default run speed of 5 m/s this gives 5 * 0.1 = 0.5, and at the sprint speed of 7 m/s
  // it gives 0.7.
  static constexpr float kPushFactor = 0.1f;  // impulse per m/s of the capsule

 protected:
  // These steps are virtual so a derived controller can replace one and keep the rest. The helpers
  // in the private part, such as ReadInput and PlaySound, can't be called from a derived class, so
  // an override has to do without them.
  virtual void CharacterMovementSystem();
  virtual void ProcessingSubSystems();
  virtual void ProcesingLanding();
  virtual void ProgressStepCycle(float speed);
  virtual engine::AudioClip* GetStepSound();
  virtual engine::AudioClip* GetJumpSound();
  virtual engine::AudioClip* GetLandSound();
  // Const, unlike its neighbours: an override may choose a length for the given speed but should
  // leave the controller's state alone.
  virtual float GetStepLength(float speed) const;
  virtual void UpdateMovementStates(float speed);

 private:
  void ReadInput();
  void HeadBobProcessing();
  void FovProcessing();
  void PlaySound(engine::AudioClip* clip);
  void ApplyCursorLock(bool playing);

  // The defaults rise from walk 3 through run 5 to sprint 7. The crouch speed, 2, is kept in
  // FPCrouch, so tuning the gaits against each other means looking in both places.
  float runSpeed = 5;  // m/s
  // The step length goes the other way from the speed: 1.5 for walking, 1.2 for running and 1 for
  // sprinting.
  float runStepLength = 1.2f;
  float walkSpeed = 3;
  float walkStepLength = 1.5f;
  float sprintSpeed = 7;
  float sprintStepLength = 1;
  float stepInterval = 5;  // step-cycle distance between footsteps
  SprintDirection sprintDirection = SprintDirection::ForwardOnly;
  // A speed despite its name, as is stickToGroundForce. Treating either as a force to be scaled by
  // mass would change what the number means.
  float jumpForce = 5;  // m/s at take-off
  bool simulateJumpDirectionImpulse = true;
  float jumpDirectionImpulse = 1;  // m/s
  bool airControl = false;
  float airControlSpeed = 2;
  float stickToGroundForce = 10;  // m/s kept down while grounded
  float gravityMultiplier = 2;
  FootstepProperties* footstepProperties = nullptr;
  engine::Ref<engine::Camera> _FPCamera;
  FPCameraLook cameraLook;
  CameraFOVKick fovKickSystem;
  UCurveControlledBob curveControlledBobSystem;
  ULerpControlledBob jumpBobSystem;
  FPCrouch crouchSystem;
  FPGrab grabSystem;
  CameraTilt cameraTilt;
  FPSimpleClimb climbSystem;
  PickupItemSystem pickupSystem;
  engine::Ref<engine::CharacterController> characterController;
  bool fovKickIsEnabled = true;
  bool headBobIsEnabled = true;

  // These start false and speed starts at 0, so a controller that has not moved yet reports idle
  // and neither walking, running nor sprinting.
  bool isJumping = false, isWalking = false, isRunning = false, isSprinting = false;
  bool isReloading = false;
  bool isScoping = false;
  float speed = 0;
  engine::Vector2 input;
  engine::Vector3 moveDirection;
  engine::CollisionFlags collisionFlags = engine::CollisionFlags::None;
  bool previouslyGrounded = false;
  engine::Vector3 originalCameraPosition;
  engine::Ref<engine::AudioSource> audioSource;
  bool sprintReturned = false;
  float stepCycle = 0, nextStep = 0;
  engine::Ref<IHealth> health;
  // Tells a lookup that found nothing from one not yet made, since health is null in both cases.
  // That is what lets Health log a missing component once instead of on each call.
  bool healthLookedUp = false;
  engine::Ref<IInventory> inventory;
  // Does for the inventory what healthLookedUp does for health. If a lookup ever has to be
  // repeated, clear the flag together with its Ref.
  bool inventoryLookedUp = false;
  engine::Subscription weaponChangedSubscription;
  float lastActionTime = 0;
  // Lets the level and Start both call Initialize without wiring the systems twice.
  bool initialized = false;
  bool cursorLocked = false;
  bool wasClimbing = false;
  FrameLatch jumpLatch;
  // The handle is kept because StopFovKick has to reach a kick that is already running.
  engine::RoutineHandle fovKickRoutine;
  engine::RoutineHandle jumpBobRoutine;
  engine::Subscription zoomSubscription;
  // FPHealth subscribes in its Start and resets its fall height here. Without the event, a
  // teleport from height 20 to ground at height 0 would be measured as a fall of 20 m.
  engine::Event<> teleported;
};

}  // namespace Ferrox::Runtime
