/*
 * Declares the behaviour that other weapon parts reach through IWeaponAnimator, with its tuning
 * values and runtime state. The tuning values go through Fields, while the component references,
 * rest position and routine handle are filled in by Awake and OnEnable. The animator parameters
 * are named once here and used by hash in the methods.
 */
#pragma once
// Drives the first-person weapon's animator: movement speed, sight pose, the attack and reload states
// the other weapon parts set, the put-away trigger, the action state the spread and crosshair follow,
// look and jump sway, and timed clip events (sounds).
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "game/gameplay/weapons/AnimationEventProperties.h"
#include "game/gameplay/weapons/IWeaponAnimator.h"

namespace Ferrox::Runtime {
class IPlayerController;
}

namespace Ferrox::Runtime {

class WeaponAnimationSystem : public engine::Behaviour, public IWeaponAnimator {
 public:
  // These have to match the parameter names in the animator's own setup, since the hashes are made
  // from this text.
  static constexpr std::string_view SPEED = "Speed";
  static constexpr std::string_view FIRE = "Fire";
  static constexpr std::string_view SIGHT = "Sight";
  static constexpr std::string_view RELOAD = "Reload";
  static constexpr std::string_view TAKE_IN = "TakeIn";
  static constexpr std::string_view TAKE_OUT = "TakeOut";
  // Defined in the .cpp with run-time values, so another file's static initialisers must not rely
  // on them.
  static const int SPEED_HASH;
  static const int FIRE_HASH;
  static const int SIGHT_HASH;
  static const int RELOAD_HASH;
  static const int TAKE_IN_HASH;
  static const int TAKE_OUT_HASH;

  float GetTakeTime() const override { return takeTime; }
  float GetPutAwayTime() const override { return putAwayTime; }
  void SetSpeed(int state) override;
  void SetAttack(int state) override;
  void SetReload(int state) override;
  void SetSight(bool state) override;
  void PutAway() override;
  WeaponActionState GetActiveState() const override;
  engine::Animator* GetAnimator() const override { return animator.get(); }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  engine::Routine AnimationEventsProcessing();
  void RotationSwayProcessing(engine::Transform& weapon);
  void JumpSwayProcessing(engine::Transform& weapon);

  void SetTakeTime(float value) { takeTime = value; }
  void SetPutAwayTime(float value) { putAwayTime = value; }
  bool UseRotationSway() const { return useRotationSway; }
  void RotationSwayActive(bool value) { useRotationSway = value; }
  bool UseJumpSway() const { return useJumpSway; }
  void JumpSwayActive(bool value) { useJumpSway = value; }
  // Holds the rest position only once Awake has run.
  const engine::Vector3& GetOriginalPostion() const { return originalPostion; }
  engine::Transform* GetPlayer() const { return player.get(); }
  // Awake reads this to find the controller; setting it afterwards leaves the controller as it
  // was.
  void SetPlayer(engine::Transform* value) { player = value; }
  AnimationEventProperties* GetAnimationEventProperties() const { return animationEventProperties; }
  // Not owned. The event routine keeps a pointer into this object's event lists while a clip
  // plays, so the object has to outlive that use. A replacement is looked at when the clip next
  // changes.
  void SetAnimationEventProperties(AnimationEventProperties* value) { animationEventProperties = value; }

  template <class V>
  void Fields(V& v) {
    // The strings are the keys the visitor sees, so renaming one changes the key even if the
    // member keeps its name.
    v("player", player);
    v("takeTime", takeTime);
    v("putAwayTime", putAwayTime);
    v("positionSensitivity", positionSensitivity);
    v("maxPositionSensitivity", maxPositionSensitivity);
    v("smoothPosition", smoothPosition);
    v("smoothRotation", smoothRotation);
    v("rotationSensitivity", rotationSensitivity);
    v("originalYAxis", originalYAxis);
    v("maxYPosJump", maxYPosJump);
    v("smoothJump", smoothJump);
    v("smoothLand", smoothLand);
    v("useRotationSway", useRotationSway);
    v("useJumpSway", useJumpSway);
    v("animationEventProperties", animationEventProperties);
  }

 private:
  engine::Ref<engine::Transform> player;
  float takeTime = 0;     // s
  float putAwayTime = 0;  // s
  float positionSensitivity = 0.02f;
  // Cap on the sway offset per axis, in the same local units as the rest position.
  float maxPositionSensitivity = 0.03f;
  // Share of the remaining distance covered per second: 3 at a 0.02 s frame closes 6% of the gap.
  float smoothPosition = 3;
  float smoothRotation = 2;
  float rotationSensitivity = 2;  // degrees per unit of look input
  float originalYAxis = 0;        // degrees
  float maxYPosJump = 0;          // m
  // At 0 the blend factor is 0 and the height stays put, so jump sway needs this and smoothLand
  // set as well as its switch.
  float smoothJump = 0;
  float smoothLand = 0;
  bool useRotationSway = false;
  bool useJumpSway = false;
  AnimationEventProperties* animationEventProperties = nullptr;
  engine::Ref<IPlayerController> controller;
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::AudioSource> audioSource;
  // Centre of both sways, in local space.
  engine::Vector3 originalPostion;
  // Tells OnEnable and OnDisable whether the event routine is alive.
  engine::RoutineHandle animationEventsProcessing;
  // Flipped by Update on each sight press and sent to the animator; GetActiveState reads the
  // button instead.
  bool _isScoping = false;
};

}  // namespace Ferrox::Runtime
