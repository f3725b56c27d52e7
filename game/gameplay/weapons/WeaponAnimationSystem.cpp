/*
 * Turns controller state and input into animator parameters and moves the weapon's transform for
 * sway. Awake finds the animator and controller and stores the rest position that both sways
 * return to, so it has to run before them. Update then blends the speed value, flips the sight
 * pose and applies the sways. Beside it a routine, started and stopped with the component, follows
 * the playing clip and fires its timed sounds and shakes.
 */
#include "game/gameplay/weapons/WeaponAnimationSystem.h"

#include "engine/base/Log.h"
#include "engine/base/Mathf.h"
#include "engine/base/Quaternion.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "game/core/AudioSourceExtension.h"
#include "game/gameplay/player/FPCrouch.h"
#include "game/gameplay/player/IPlayerController.h"
#include "game/gameplay/weapons/PlayerLink.h"
#include "game/gameplay/weapons/WeaponInput.h"
#include "game/gameplay/weapons/WeaponShake.h"

namespace Ferrox::Runtime {

using OVFramework::Framework::Audio::AudioSourceExtension;

// These run during static initialisation; the names are constexpr, so they are ready by then.
const int WeaponAnimationSystem::SPEED_HASH = engine::Animator::StringToHash(SPEED);
const int WeaponAnimationSystem::FIRE_HASH = engine::Animator::StringToHash(FIRE);
const int WeaponAnimationSystem::SIGHT_HASH = engine::Animator::StringToHash(SIGHT);
const int WeaponAnimationSystem::RELOAD_HASH = engine::Animator::StringToHash(RELOAD);
const int WeaponAnimationSystem::TAKE_IN_HASH = engine::Animator::StringToHash(TAKE_IN);
const int WeaponAnimationSystem::TAKE_OUT_HASH = engine::Animator::StringToHash(TAKE_OUT);

void WeaponAnimationSystem::Awake() {
  animator = GetComponent<engine::Animator>();
  if (!animator) animator = GetComponentInChildren<engine::Animator>(true);
  audioSource = GetComponent<engine::AudioSource>();
  // Taken before any sway moves the weapon; a later capture would make an offset pose the new
  // centre.
  originalPostion = transform().LocalPosition();
  // The holder prefab cannot point at the player it is put under: find it by its tag.
  engine::GameObject* owner = player ? &player->gameObject() : PlayerLink::Player();
  // Without a controller Update returns at once, which also stops the sight toggle and both sways.
  controller = owner ? owner->GetComponent<IPlayerController>() : nullptr;
  if (!controller)
    engine::Log::Error("Ferrox Runtime Error: Weapon[{}], Component[{}]\nField [1. Controller] is empty!",
                       gameObject().Name(), "Ferrox.Runtime.WeaponAnimationSystem");
}

void WeaponAnimationSystem::OnEnable() {
  // The running check keeps a second routine from playing each event twice. With no event
  // properties at this moment, nothing starts until the next enable.
  if (animationEventProperties && !animationEventsProcessing.IsRunning())
    animationEventsProcessing = StartRoutine(AnimationEventsProcessing());
}

void WeaponAnimationSystem::OnDisable() {
  if (!animationEventsProcessing.IsRunning()) return;
  StopRoutine(animationEventsProcessing);
  // Clears the handle so that the next enable starts a fresh routine, with its clip tracking back
  // at the beginning.
  animationEventsProcessing.Reset();
}

// The setters tolerate a weapon without an animator (primitive stand-ins).
void WeaponAnimationSystem::SetSpeed(int state) {
  if (animator) animator->SetInteger(SPEED_HASH, state);
}
void WeaponAnimationSystem::SetAttack(int state) {
  if (animator) animator->SetInteger(FIRE_HASH, state);
}
void WeaponAnimationSystem::SetReload(int state) {
  if (animator) animator->SetInteger(RELOAD_HASH, state);
}
void WeaponAnimationSystem::SetSight(bool state) {
  if (animator) animator->SetBool(SIGHT_HASH, state);
}
void WeaponAnimationSystem::PutAway() {
  if (animator) animator->SetTrigger(TAKE_OUT_HASH);
}

// The first match wins, so the order is the priority: holding the sight button in mid-air gives
// Sight, not InAir. Attack means a fire value of exactly 1; the special attack's 2 falls through
// to the movement states.
WeaponActionState WeaponAnimationSystem::GetActiveState() const {
  if (WeaponInput::Held(WeaponInput::Sight)) return WeaponActionState::Sight;
  if (animator && animator->GetInteger(FIRE_HASH) == 1) return WeaponActionState::Attack;
  if (auto* c = controller.get()) {
    if (auto* body = c->GetCharacterController(); body && !body->IsGrounded())
      return WeaponActionState::InAir;
    if (c->GetCrouchSystem().IsCrouch()) return WeaponActionState::Crouch;
  }
  if (!animator) return WeaponActionState::Idle;
  // The speed is a damped value, so it passes through fractions, and the comparisons are strict: 2
  // is Run, 2.1 is already Sprint, and 1.2 on the way from walk to run is Run.
  float speed = animator->GetFloat(SPEED_HASH);
  if (speed > 2) return WeaponActionState::Sprint;
  if (speed > 1) return WeaponActionState::Run;
  if (speed > 0) return WeaponActionState::Walk;
  return WeaponActionState::Idle;
}

void WeaponAnimationSystem::Update() {
  auto* c = controller.get();
  if (!c) return;
  if (animator) {
    float dt = engine::Time::DeltaTime();
    // The fastest gait is tested first, so it wins if the controller reports several at once. The
    // targets 3, 2 and 1 match the thresholds in GetActiveState.
    if (c->IsSprinting()) {
      animator->SetFloat(SPEED_HASH, 3, 0.1f, dt);
    } else if (c->IsRunning()) {
      animator->SetFloat(SPEED_HASH, 2, 0.1f, dt);
    } else if (c->IsWalking()) {
      animator->SetFloat(SPEED_HASH, 1, 0.1f, dt);
    } else if (!WeaponInput::Pressed(WeaponInput::Fire) && !WeaponInput::Held(WeaponInput::Jump)) {
      // Stopping from a walk snaps to 0. From 2 or more the value eases down until it drops below
      // 2, and the next frame snaps it to 0.
      if (animator->GetFloat(SPEED_HASH) < 2)
        animator->SetFloat(SPEED_HASH, 0);
      else
        animator->SetFloat(SPEED_HASH, 0, 0.3f, dt);
    }
  }
  if (WeaponInput::Pressed(WeaponInput::Sight)) {
    // Each press flips the pose, so the sight stays up after the button is let go.
    _isScoping = !_isScoping;
    SetSight(_isScoping);
  }
  // Jump sway comes second because it reads the local position that rotation sway has just written
  // and adjusts its height.
  if (useRotationSway) RotationSwayProcessing(transform());
  if (useJumpSway) JumpSwayProcessing(transform());
}

void WeaponAnimationSystem::RotationSwayProcessing(engine::Transform& weapon) {
  float mx = WeaponInput::Axis(WeaponInput::MouseX);
  float my = WeaponInput::Axis(WeaponInput::MouseY);
  float dt = engine::Time::DeltaTime();
  // The offset goes against the look movement and is capped on each axis. With the defaults, a
  // look input of 1 gives 0.02, while 5 would give 0.1 and is held to 0.03.
  engine::Vector3 target{
      originalPostion.x +
          engine::Mathf::Clamp(-mx * positionSensitivity, -maxPositionSensitivity, maxPositionSensitivity),
      originalPostion.y +
          engine::Mathf::Clamp(-my * positionSensitivity, -maxPositionSensitivity, maxPositionSensitivity),
      originalPostion.z};
  // Clamping the factor keeps a long frame from overshooting: 0.5 s at a smoothing of 3 gives 1.5,
  // cut to 1, which lands on the target.
  weapon.SetLocalPosition(
      engine::Vector3::Lerp(weapon.LocalPosition(), target, engine::Mathf::Clamp01(dt * smoothPosition)));
  // The quaternion's components are added to degrees on purpose: a small drift that keeps the sway alive.
  const engine::Quaternion& q = weapon.LocalRotation();
  // Yaw is pulled towards originalYAxis whatever the input, while pitch and roll follow the look:
  // an input of 1.5 at the default sensitivity tilts by about 3 degrees.
  engine::Quaternion targetRotation = engine::Quaternion::Euler(my * rotationSensitivity + q.x, originalYAxis,
                                                                mx * rotationSensitivity + q.z);
  weapon.SetLocalRotation(engine::Quaternion::Slerp(q, targetRotation, dt * smoothRotation));
}

void WeaponAnimationSystem::JumpSwayProcessing(engine::Transform& weapon) {
  auto* c = controller.get();
  auto* body = c ? c->GetCharacterController() : nullptr;
  // No controller or no character body counts as standing, so the weapon settles at its rest
  // height.
  bool grounded = !body || body->IsGrounded();
  engine::Vector3 p = weapon.LocalPosition();
  float rate = grounded ? smoothLand : smoothJump;
  // In the air the target moves along with the current height, so the weapon climbs steadily: a
  // maxYPosJump of 0.1 at a smoothJump of 2 gives about 0.2 m per second. On the ground the target
  // is the fixed rest height.
  float target = grounded ? originalPostion.y : p.y + maxYPosJump;
  p.y = engine::Mathf::Lerp(p.y, target, rate * engine::Time::DeltaTime());
  weapon.SetLocalPosition(p);
}

engine::Routine WeaponAnimationSystem::AnimationEventsProcessing() {
  std::string clipName = "None";
  std::string lastClipName = "None";
  const std::vector<AnimationEventProperty::EventProperty>* events = nullptr;
  int count = 0;
  bool looped = false;
  float startTime = 0;
  float clipLength = 0;
  while (true) {
    if (animator) {
      // Only the first clip of layer 0 is followed. When there is none, the previous name and
      // length stay in use.
      auto infos = animator->GetCurrentAnimatorClipInfo(0);
      if (!infos.empty() && infos.front().clip) {
        clipName = infos.front().clip->Name();
        clipLength = infos.front().clip->Length();
      }
    }
    if (clipName != lastClipName && animationEventProperties) {
      // A row that does not match clears the events but the search goes on, so a later match still
      // sets them. If no row matches, events ends up null and the clip plays silently.
      for (const auto& row : animationEventProperties->GetProperties()) {
        if (row.GetAnimationName() == clipName) {
          events = &row.GetEventProperties();
          lastClipName = clipName;
          startTime = engine::Time::GameTime();
          looped = false;
          count = 0;
          break;
        }
        lastClipName = clipName;
        events = nullptr;
        startTime = 0;
        looped = true;
        count = 0;
      }
    }
    if (events) {
      float now = engine::Time::GameTime();
      // The pass is timed by game time, not by the animator: a 1.2 s clip starts over once 1.2 s
      // have gone by. No event fires on the restarting frame.
      if (now - startTime >= clipLength) {
        startTime = now;
        looped = false;
      } else if (!looped) {
        for (int i = 0; i < static_cast<int>(events->size()); ++i) {
          const auto& e = (*events)[static_cast<std::size_t>(i)];
          // count is the index of the next event due, so events fire in list order. With events at
          // 0.1 and 0.2 s and 0.25 s elapsed, both fire in this frame; one listed after a
          // later-timed event waits for it.
          if (now - startTime < e.GetAnimationTime() || count != i) continue;
          if (e.GetSoundEffect()) AudioSourceExtension::PlayOneShotExt(audioSource.get(), e.GetSoundEffect());
          WeaponShake::Add(e.GetShakeProperties());
          if (i == static_cast<int>(events->size()) - 1) {
            // Here looped means that this pass has fired its last event; it blocks repeats until
            // the clip length has elapsed.
            looped = true;
            count = 0;
            break;
          }
          ++count;
        }
      }
    }
    co_await engine::Wait::NextFrame();
  }
}

}  // namespace Ferrox::Runtime
