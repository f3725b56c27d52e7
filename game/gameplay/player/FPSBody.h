#pragma once
// A full body under the first-person camera: feeds its animator from the controller and the
// stick, and lowers it with the crouch.
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "game/gameplay/player/FPController.h"

namespace Ferrox::Runtime {

class FPSBody : public engine::Behaviour {
 public:
  static constexpr std::string_view SPEED = "Speed";
  static constexpr std::string_view DIRECTION = "Direction";
  static constexpr std::string_view CROUCH = "IsCrouching";
  static constexpr std::string_view GROUNDED = "IsGrounded";
  static int SPEED_HASH();
  static int DIRECTION_HASH();
  static int CROUCH_HASH();
  static int GROUNDED_HASH();

  void Awake() override;
  void Update() override;
  virtual void UpdateAnimationParameters();
  virtual void ProcessingBodyHeight();
  // k × sign of the stick, with k 0.5 walking, 1 running, 2 sprinting; 0 with the stick at rest.
  virtual float GetFixedSpeed() const;
  virtual float GetFixedDirection() const;

  FPController* GetController() const { return controller.get(); }
  void SetController(FPController* v) { controller = v; }
  float GetStayBodyHeight() const { return stayBodyHeight; }
  void SetStayBodyHeight(float v) { stayBodyHeight = v; }
  float GetCrouchBodyHeight() const { return crouchBodyHeight; }
  void SetCrouchBodyHeight(float v) { crouchBodyHeight = v; }
  float GetMoveHeightsmooth() const { return moveHeightsmooth; }
  void SetMoveHeightsmooth(float v) { moveHeightsmooth = v; }
  engine::Animator* GetAnimator() const { return animator.get(); }
  void SetAnimator(engine::Animator* v) { animator = v; }

  template <class V>
  void Fields(V& v) {
    v("controller", controller);
    v("stayBodyHeight", stayBodyHeight);
    v("crouchBodyHeight", crouchBodyHeight);
    v("moveHeightsmooth", moveHeightsmooth);
  }

 private:
  float Fixed(float axis) const;

  engine::Ref<FPController> controller;
  float stayBodyHeight = -1.55f;  // local y, m
  float crouchBodyHeight = -0.55f;
  float moveHeightsmooth = 7;  // per second
  engine::Ref<engine::Animator> animator;
};

}  // namespace Ferrox::Runtime
