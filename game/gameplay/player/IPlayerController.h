/*
 * Lets callers read and tune a first-person controller through pure virtual functions, without
 * seeing the class behind them. Movement settings come as get and set pairs, the camera, bob,
 * crouch, grab, tilt and climb helpers are handed out as live objects, and a group of const
 * queries reports the movement state. Nothing is stored here, so ranges and side effects are up to
 * the implementing class.
 */
#pragma once
// The first-person controller as the weapons, the health and the HUD see it.
#include "game/gameplay/player/SprintDirection.h"

namespace engine {
class Camera;
class CharacterController;
}  // namespace engine

namespace Ferrox::Runtime {

// Forward declarations are enough because these types appear below only as pointers and
// references. Code that calls their members has to include their own headers.
class FootstepProperties;
class FPCameraLook;
class CameraFOVKick;
class UCurveControlledBob;
class ULerpControlledBob;
class FPCrouch;
class FPGrab;
class CameraTilt;
class FPSimpleClimb;

class IPlayerController {
 public:
  // Virtual so that deleting an implementation through this interface runs its own destructor.
  virtual ~IPlayerController() = default;

  virtual float GetWalkSpeed() const = 0;
  virtual void SetWalkSpeed(float value) = 0;
  virtual float GetWalkStepLength() const = 0;
  virtual void SetWalkStepLength(float value) = 0;
  virtual float GetRunSpeed() const = 0;
  virtual void SetRunSpeed(float value) = 0;
  virtual float GetRunStepLength() const = 0;
  virtual void SetRunStepLength(float value) = 0;
  virtual float GetSprintSpeed() const = 0;
  virtual void SetSprintSpeed(float value) = 0;
  virtual float GetSprintStepLength() const = 0;
  virtual void SetSprintStepLength(float value) = 0;
  virtual float GetStepInterval() const = 0;
  virtual void SetStepInterval(float value) = 0;
  virtual SprintDirection GetSprintDirection() const = 0;
  virtual void SetSprintDirection(SprintDirection value) = 0;
  virtual float GetJumpForce() const = 0;
  virtual void SetJumpForce(float value) = 0;
  virtual bool GetSimulateJumpDirectionImpulse() const = 0;
  virtual void SetSimulateJumpDirectionImpulse(bool value) = 0;
  virtual float GetJumpDirectionImpulse() const = 0;
  virtual void SetJumpDirectionImpulse(float value) = 0;
  virtual bool GetAirControl() const = 0;
  virtual void SetAirControl(bool value) = 0;
  virtual float GetAirControlSpeed() const = 0;
  virtual void SetAirControlSpeed(float value) = 0;
  virtual float GetStickToGroundForce() const = 0;
  virtual void SetStickToGroundForce(float value) = 0;
  virtual float GetGravityMultiplier() const = 0;
  virtual void SetGravityMultiplier(float value) = 0;
  virtual FootstepProperties* GetFootstepProperties() const = 0;
  virtual void SetFootstepProperties(FootstepProperties* value) = 0;
  // A pointer, so it can be null, as can the footstep table and the character controller: test it
  // before use.
  virtual engine::Camera* GetFPCamera() const = 0;
  virtual void SetFPCamera(engine::Camera* value) = 0;

  // The helpers come back as references, so an implementation must have each of them to return.
  // They are mutable, and the getters are not const, so a caller holding a const controller cannot
  // reach them.
  virtual FPCameraLook& GetCameraLook() = 0;
  virtual CameraFOVKick& GetFovKickSystem() = 0;
  virtual UCurveControlledBob& GetCurveControlledBobSystem() = 0;
  virtual ULerpControlledBob& GetJumpBobSystem() = 0;
  virtual FPCrouch& GetCrouchSystem() = 0;
  virtual FPGrab& GetGrabSystem() = 0;
  virtual CameraTilt& GetCameraTilt() = 0;
  virtual FPSimpleClimb& GetClimbSystem() = 0;
  virtual engine::CharacterController* GetCharacterController() const = 0;

  virtual bool FovKickIsEnabled() const = 0;
  virtual void SetFovKickEnabled(bool value) = 0;
  virtual bool HeadBobIsEnabled() const = 0;
  virtual void SetHeadBobEnabled(bool value) = 0;

  virtual bool IsIdle() const = 0;  // speed exactly 0
  virtual bool IsJumping() const = 0;
  virtual bool IsWalking() const = 0;
  virtual bool IsRunning() const = 0;
  virtual bool IsSprinting() const = 0;
  virtual bool IsGrounded() const = 0;
};

}  // namespace Ferrox::Runtime
