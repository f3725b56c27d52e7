/*
 * Drives the first-person player in two loops. Update handles look, grab, tilt, crouch and landing
 * once per frame, while FixedUpdate turns input into a speed, a direction and one capsule move,
 * then advances footsteps, head bob and the sprint field of view. Both do nothing but poll input
 * until Initialize has run and the level is playing. They meet in moveDirection, isJumping and the
 * jump latch, so a change to one loop has to be checked against the other. Climbing suspends the
 * movement half.
 */
#include "game/gameplay/player/FPController.h"

#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/base/Mathf.h"
#include "engine/bus/EventBus.h"
#include "engine/input/Input.h"
#include "engine/physics/ControllerColliderHit.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "game/core/AudioSourceExtension.h"
#include "game/gameplay/player/FootstepProperties.h"
#include "game/gameplay/player/IHealth.h"
#include "game/gameplay/player/INC.h"
#include "game/gameplay/player/LevelGate.h"
#include "game/gameplay/player/UInput.h"
#include "game/gameplay/weapons/IInventory.h"

namespace Ferrox::Runtime {

using engine::Vector3;

void FPController::Awake() {
  audioSource = GetComponent<engine::AudioSource>();
  characterController = GetComponent<engine::CharacterController>();
  // Off until the level has placed the player, so nothing collides with the spawn pose.
  if (auto* cc = characterController.get()) cc->SetEnabled(false);
  // The rest position must be taken before head bob moves the camera, since HeadBobProcessing
  // eases back to it.
  if (auto* cam = _FPCamera.get()) originalCameraPosition = cam->transform().LocalPosition();
  nextStep = stepCycle = 0;
  isJumping = false;
  moveDirection = Vector3::zero;
  lastActionTime = engine::Time::GameTime();
  zoomSubscription =
      engine::EventBus::Default().Subscribe(ENC::FP_WP_ZOOM_TOGGLED, [this](bool on) { isScoping = on; });
}

void FPController::Start() {
  // With a level present, Initialize has to be called from outside once the player is placed;
  // until then Update and FixedUpdate return early.
  if (!LevelGate::HasLevel()) Initialize();
}

void FPController::OnDisable() { ApplyCursorLock(false); }

void FPController::OnDestroy() {
  // Both handlers capture a raw this and must not outlive the controller.
  zoomSubscription.Reset();
  weaponChangedSubscription.Reset();
  ApplyCursorLock(false);
}

void FPController::Initialize() {
  if (initialized) return;
  // A second call would wire the subsystems and the weapon subscription again.
  initialized = true;
  engine::Camera* camera = _FPCamera.get();
  engine::Transform* cameraTransform = camera ? &camera->transform() : nullptr;
  auto* cc = characterController.get();
  // A failed field of view setup is logged and the rest of the wiring goes on, so the player can
  // still move and look.
  try {
    fovKickSystem.Initialize(camera);
  } catch (const std::exception& e) {
    engine::Log::Error("{}", e.what());
  }
  curveControlledBobSystem.Initialize(cameraTransform);
  // Reads the current rotations as look targets, so the player has to stand in the final pose by
  // now.
  cameraLook.Initialize(&transform(), cameraTransform);
  crouchSystem.Initialize(this, &transform(), cc);
  // The grab callback holds a reference it can test, not a raw this, and does nothing once the
  // controller or its inventory is gone.
  engine::Ref<FPController> self(this);
  grabSystem.Initialize(cameraTransform, this, Health(), [self](bool hide) {
    auto* me = self.get();
    IInventory* holder = me ? me->Invertory() : nullptr;
    if (!holder) return;
    if (hide) {
      holder->HideWeapon(true);
    } else if (auto* weapon = holder->GetActiveWeaponTransform()) {
      // The holder has no show call; the hidden weapon is only inactive, and re-activating it
      // leaves the holder's active and last weapons as they were.
      weapon->gameObject().SetActive(true);
    }
  });
  cameraTilt.Initialize(cameraTransform, &cameraLook);
  climbSystem.Initialize(&transform(), &cameraLook, cc, audioSource.get());
  if (cc) cc->SetEnabled(true);
  if (IInventory* holder = Invertory())
    weaponChangedSubscription = holder->OnWeaponChanged().Subscribe([this] { NotifyWeaponChanged(); });
}

// Searches for the component once. The flag is set even when nothing is found, which keeps the
// search and the warning from repeating on later calls; an IHealth added afterwards is therefore
// not picked up.
IHealth* FPController::Health() {
  if (auto* h = health.get()) return h;
  if (!healthLookedUp) {
    healthLookedUp = true;
    health = GetComponent<IHealth>();
    if (!health.get()) engine::Log::Warning("{}: no IHealth on the player", gameObject().Name());
  }
  return health.get();
}

IInventory* FPController::Invertory() {
  if (auto* i = inventory.get()) return i;
  if (!inventoryLookedUp) {
    inventoryLookedUp = true;
    inventory = gameObject().GetComponentInChildren<IInventory>(true);
    if (!inventory.get()) engine::Log::Warning("{}: no IInventory under the player", gameObject().Name());
  }
  return inventory.get();
}

bool FPController::IsAlive() {
  IHealth* h = Health();
  // A player without a health component counts as alive.
  return h ? h->IsAlive() : true;
}

// Restarts the sprint wait: ReadInput grants an automatic sprint only after kSprintDelay has
// passed since lastActionTime.
void FPController::NotifyWeaponChanged() { lastActionTime = engine::Time::GameTime(); }

bool FPController::IsGrounded() const {
  auto* cc = characterController.get();
  return cc && cc->IsGrounded();
}

Vector3 FPController::GetVelocity() const {
  auto* cc = characterController.get();
  return cc ? cc->Velocity() : Vector3::zero;
}

void FPController::ControllerEnabled(bool enabled) {
  if (auto* cc = characterController.get()) cc->SetEnabled(enabled);
}

// ForwardOnly needs horizontal to be exactly 0, so the slightest diagonal blocks it.
// ForwardWithSides rejects only backward input: vertical 0 with horizontal 1, a pure sidestep,
// still passes.
bool FPController::IsSprintDirection(SprintDirection direction, float vertical, float horizontal) {
  switch (direction) {
    case SprintDirection::ForwardOnly:
      return vertical > 0 && horizontal == 0;
    case SprintDirection::ForwardWithSides:
      return vertical >= 0;
    case SprintDirection::Free:
    default:
      return true;
  }
}

void FPController::ApplyCursorLock(bool playing) {
  // A mouse freed to work the on-screen controls needs its cursor.
  bool want = playing && cameraLook.GetLockCursor() && !engine::Input::MousePointerOnly();
  // Update calls this every frame; comparing with the last applied state limits cursor calls to
  // real changes.
  if (want == cursorLocked) return;
  cursorLocked = want;
  cameraLook.SetCursorLock(want);
}

void FPController::Teleport(const Vector3& position, const engine::Quaternion& rotation) {
  transform().SetPositionAndRotation(position, rotation);
  // Without this the next RotationHandler would turn the player back to the heading held before
  // the teleport.
  cameraLook.ResetTargets();
  moveDirection = Vector3::zero;
  // Makes an arrival on the ground count as a landing, so ProcesingLanding can play its effects
  // and clear isJumping.
  previouslyGrounded = false;
  teleported.Invoke();
}

void FPController::Update() {
  climbSystem.PollInput();
  // Polled in both loops and ahead of the playing check, because a press may fall in a frame that
  // has no fixed step; the latch holds it until CharacterMovementSystem consumes it.
  jumpLatch.Poll(UInput::GetButtonDown(INC::JUMP));
  bool playing = LevelGate::IsPlaying();
  ApplyCursorLock(playing && initialized);
  if (!playing || !initialized) return;
  cameraLook.RotationHandler();
  ProcessingSubSystems();
  // Has to run before previouslyGrounded is updated below, as a landing is the change from false
  // to true between two frames.
  ProcesingLanding();
  bool grounded = IsGrounded();
  // On the ground y is held at -stickToGroundForce, and without the reset a fall would begin at
  // that speed. A jump is excluded because its upward speed is in the same field.
  if (!grounded && !isJumping && previouslyGrounded) moveDirection.y = 0;  // walked off an edge
  previouslyGrounded = grounded;
}

void FPController::ProcessingSubSystems() {
  grabSystem.Update();
  cameraTilt.Update();
  if (IsGrounded()) crouchSystem.Update();
}

void FPController::ProcesingLanding() {
  if (previouslyGrounded || !IsGrounded() || crouchSystem.IsCrouch() || climbSystem.IsClimbing()) return;
  // Only the previous landing bob is replaced; other routines on this controller keep running.
  StopRoutine(jumpBobRoutine);
  jumpBobRoutine = StartRoutine(jumpBobSystem.DoBobCycle());
  PlaySound(GetLandSound());
  moveDirection.y = 0;
  isJumping = false;
}

void FPController::FixedUpdate() {
  climbSystem.PollInput();
  jumpLatch.Poll(UInput::GetButtonDown(INC::JUMP));
  if (!LevelGate::IsPlaying() || !initialized) {
    // A press made while paused must not turn into a jump on resuming.
    jumpLatch.Clear();
    return;
  }
  if (climbSystem.IsClimbing()) {
    jumpLatch.Clear();
    wasClimbing = true;
    return;
  }
  // Off the ladder the fall starts from rest, not from the speed kept before the climb.
  if (wasClimbing) moveDirection.y = 0;
  wasClimbing = false;
  CharacterMovementSystem();
}

// Sets input and speed for this step. On the ground the speed is picked from crouch, walk, run and
// sprint in that order; in the air it eases from its last value. Attacking, reloading and standing
// still each refresh lastActionTime, so after a stop the automatic sprint starts only when
// kSprintDelay of movement has gone by.
void FPController::ReadInput() {
  const float now = engine::Time::GameTime();
  if (UInput::GetButton(INC::ATTACK) || isReloading) lastActionTime = now;
  input = {UInput::GetAxis(INC::CHAR_HORIZONTAL), UInput::GetAxis(INC::CHAR_VERTICAL)};
  const bool grounded = IsGrounded();
  if (input.x == 0 && input.y == 0 && grounded) {
    speed = 0;
    lastActionTime = now;
    return;
  }
  if (grounded) {
    if (crouchSystem.IsCrouch()) {
      speed = crouchSystem.GetSpeed();
    } else if (UInput::GetButton(INC::WALK)) {
      speed = walkSpeed;
    } else {
      speed = runSpeed;
      // Holding "Sprint" skips the wait; the other conditions still hold.
      bool rested = now > lastActionTime + kSprintDelay || UInput::GetButton(INC::SPRINT);
      if (rested && input.Magnitude() > kSprintStickMagnitude &&
          IsSprintDirection(sprintDirection, input.y, input.x) && !isReloading && !isScoping)
        speed = sprintSpeed;
    }
    // Keeps diagonals from exceeding full deflection: (1, 1) becomes (0.707, 0.707), while (0.5,
    // 0) stays as it is.
    if (input.SqrMagnitude() > 1) input = input.Normalized();
    return;
  }
  float target = airControl ? airControlSpeed : 0.0f;
  speed = engine::Mathf::SmoothStep(speed, target, engine::Time::DeltaTime() * 5);
}

// Exact comparison works on the ground because ReadInput copies speed straight from these fields.
// Crouching, or easing in the air, normally matches none of them, which clears all three flags.
void FPController::UpdateMovementStates(float s) {
  isWalking = s == walkSpeed;
  isRunning = s == runSpeed;
  isSprinting = s == sprintSpeed;
}

void FPController::CharacterMovementSystem() {
  auto* cc = characterController.get();
  if (!cc) return;
  const float dt = engine::Time::DeltaTime();
  ReadInput();
  UpdateMovementStates(speed);

  Vector3 desired = transform().Forward() * input.y + transform().Right() * input.x;
  engine::RaycastHit hit;
  Vector3 normal = Vector3::zero;
  if (engine::Physics::SphereCast(transform().Position(), cc->Radius(), Vector3::down, hit, cc->Height() / 2,
                                  engine::Physics::kAllLayers, engine::QueryTriggerInteraction::Ignore))
    normal = hit.normal;
  // Follows the slope under the capsule, but only x and z are kept afterwards. Straight up a 30
  // degree slope at speed 5 the horizontal part is 5 * cos 30 = 4.33, so climbing covers less
  // ground than walking on the flat.
  if (normal != Vector3::zero) desired = Vector3::ProjectOnPlane(desired, normal);
  desired = desired.Normalized() * speed;
  moveDirection.x = desired.x;
  moveDirection.z = desired.z;

  // Consumed before the ground test, so a press in mid-air is spent there and not saved up for the
  // landing.
  const bool jumpPressed = jumpLatch.Consume();
  if (cc->IsGrounded()) {
    // A steady downward speed keeps the capsule in contact on slopes and steps, so IsGrounded does
    // not flicker.
    moveDirection.y = -stickToGroundForce;
    if (jumpPressed && !crouchSystem.IsCrouch() && !isScoping) {
      moveDirection.y = jumpForce;
      if (simulateJumpDirectionImpulse) {
        if (speed == 0) input = {0, 1};
        // moveDirection is already built, so the extra speed counts from the next step on, where
        // ReadInput eases it towards the air target.
        speed += jumpDirectionImpulse;
      }
      PlaySound(GetJumpSound());
      isJumping = true;
      nextStep = stepCycle + 0.5f;
    }
  } else {
    // Adds up as a speed, which Move then scales by dt again. With gravity -9.81, multiplier 2 and
    // a 0.02 s step, y drops by about 0.39 per step, or 3.9 after ten.
    moveDirection += engine::Physics::Gravity() * (gravityMultiplier * dt);
  }

  collisionFlags = cc->Move(moveDirection * dt);
  ProgressStepCycle(speed);
  if (!cameraTilt.IsTilt()) HeadBobProcessing();
  FovProcessing();
}

// Measures progress in a mix of real velocity and step length times speed. At velocity 5, speed 5
// and step length 0.7 the cycle grows by 8.5 per second, so a stepInterval of 4 gives a sound
// about every 0.47 s. It stands still without input, even if the capsule is being moved.
void FPController::ProgressStepCycle(float s) {
  Vector3 velocity = GetVelocity();
  if (velocity.SqrMagnitude() > 0 && (input.x != 0 || input.y != 0))
    stepCycle += (velocity.Magnitude() + GetStepLength(s) * s) * engine::Time::DeltaTime();
  if (stepCycle <= nextStep) return;
  nextStep = stepCycle + stepInterval;
  PlaySound(GetStepSound());
}

float FPController::GetStepLength(float s) const {
  if (s == walkSpeed) return walkStepLength;
  if (s == runSpeed) return runStepLength;
  if (s == sprintSpeed) return sprintStepLength;
  // Reached when speed matches none of the three, as in a crouch, in the air or after the jump
  // impulse.
  return 1;
}

void FPController::HeadBobProcessing() {
  if (!headBobIsEnabled) return;
  engine::Camera* camera = _FPCamera.get();
  if (!camera) return;
  engine::Transform& cam = camera->transform();
  // Share of the way covered per step, clamped so a long step cannot overshoot. The default smooth
  // time 15 with a 0.02 s step gives 0.3.
  const float c = engine::Mathf::Clamp01(cameraLook.GetSmoothTime() * engine::Time::DeltaTime());
  Vector3 velocity = GetVelocity();
  Vector3 base;
  if (velocity.Magnitude() > 0 && IsGrounded()) {
    Vector3 target = curveControlledBobSystem.DoHeadBob(velocity.Magnitude() + GetStepLength(speed) * speed);
    cam.SetLocalPosition(Vector3::Lerp(cam.LocalPosition(), target, c));
    base = cam.LocalPosition();
  } else {
    Vector3 current = cam.LocalPosition();
    // Here c weighs the current offset, not the rest position. With rest 0, current 0.1 and c =
    // 0.3, base.x is 0.03, and the final Lerp moves the camera from 0.1 to 0.079.
    base.x = engine::Mathf::Lerp(originalCameraPosition.x, current.x, c);
    base.z = engine::Mathf::Lerp(originalCameraPosition.z, current.z, c);
    base.y = originalCameraPosition.y;
  }
  // The landing bob is subtracted from the height in both branches, so it also shows when the
  // player stands still.
  cam.SetLocalPosition(
      Vector3::Lerp(cam.LocalPosition(), {base.x, base.y - jumpBobSystem.GetOffset(), base.z}, c));
}

void FPController::FovProcessing() {
  if (!fovKickIsEnabled || !_FPCamera.get()) return;
  // sprintReturned remembers which kick was started last, so each change of the sprint state
  // starts one routine, not one per step. The opposite routine is stopped first because both write
  // the field of view.
  if (!isSprinting && !sprintReturned) {
    StopRoutine(fovKickRoutine);
    fovKickRoutine = StartRoutine(fovKickSystem.Decrease());
    sprintReturned = true;
  } else if (isSprinting && sprintReturned) {
    StopRoutine(fovKickRoutine);
    fovKickRoutine = StartRoutine(fovKickSystem.Increase());
    sprintReturned = false;
  }
}

// Leaves sprintReturned alone, so FovProcessing does not restart the stopped kick; the next change
// of the sprint state starts a new one.
void FPController::StopFovKick() {
  StopRoutine(fovKickRoutine);
  fovKickRoutine.Reset();
}

void FPController::OnControllerColliderHit(const engine::ControllerColliderHit& hit) {
  // A move that only touched the floor pushes nothing (the flags are still the previous move's).
  if (collisionFlags == engine::CollisionFlags::Below) return;
  engine::Rigidbody* body = hit.rigidbody;
  // Static colliders have no body, and kinematic ones do not respond to forces.
  if (!body || body->IsKinematic()) return;
  // A body in the way stops the capsule, so its achieved velocity is about zero: push with the
  // velocity the player is walking at.
  Vector3 push{moveDirection.x, 0, moveDirection.z};
  body->AddForceAtPosition(push * kPushFactor, hit.point, engine::ForceMode::Impulse);
}

// The climb sees each contact first, then the pick-ups.
void FPController::OnTriggerEnter(engine::Collider& other) {
  climbSystem.OnTriggerEnter(other);
  // Set up on contact and tried again on later ones for as long as the pick-up system has no
  // inventory.
  if (!pickupSystem.GetInventory()) pickupSystem.Initialize(Invertory(), Health());
  pickupSystem.OnTriggerEnter(other);
}
void FPController::OnTriggerStay(engine::Collider& other) {
  climbSystem.OnTriggerStay(other);
  pickupSystem.OnTriggerStay(other);
}
void FPController::OnTriggerExit(engine::Collider& other) {
  climbSystem.OnTriggerExit(other);
  pickupSystem.OnTriggerExit(other);
}

void FPController::PlaySound(engine::AudioClip* clip) {
  // A missing clip is a normal case: the three getters below return null when no
  // footstepProperties are assigned.
  if (!clip) return;
  OVFramework::Framework::Audio::AudioSourceExtension::PlayOneShotExt(audioSource.get(), clip);
}

// Passes the player's position, so the choice of clip can depend on where the foot falls; the jump
// and land getters differ only in the Kind they ask for.
engine::AudioClip* FPController::GetStepSound() {
  return footstepProperties
             ? footstepProperties->SoundAt(transform().Position(), FootstepProperty::Kind::Step)
             : nullptr;
}
engine::AudioClip* FPController::GetJumpSound() {
  return footstepProperties
             ? footstepProperties->SoundAt(transform().Position(), FootstepProperty::Kind::Jump)
             : nullptr;
}
engine::AudioClip* FPController::GetLandSound() {
  return footstepProperties
             ? footstepProperties->SoundAt(transform().Position(), FootstepProperty::Kind::Land)
             : nullptr;
}

}  // namespace Ferrox::Runtime
