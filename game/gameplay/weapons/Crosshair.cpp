/*
 * Draws the crosshair and the hit marker and runs the routines that animate them. Dynamic watches
 * the weapon's action state and starts SetSpread toward the matching row, RotateAnimation turns
 * the angle, and OnGUI picks up the resulting values when it next draws. PlayHitEffect kicks the
 * marker's alpha and spread, which OnGUI itself eases back.
 */
#include "game/gameplay/weapons/Crosshair.h"

#include <cmath>

#include "engine/base/Mathf.h"
#include "engine/bus/EventBus.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/GUI.h"
#include "game/gameplay/weapons/LevelLink.h"

namespace Ferrox::UI {

namespace {
engine::Rect MakeRect(float x, float y, float w, float h) { return engine::Rect{x, y, w, h}; }
}  // namespace

float Crosshair::ScreenScale() {
  float dpi = engine::Screen::Dpi();
  // Densities under 120, a reported 0 included, draw at scale 1, while 560 dpi gives 2 and 140
  // gives 0.5.
  if (dpi < kMinScreenDpi) dpi = kReferenceDpi;
  return dpi / kReferenceDpi;
}

// Remembers the configured spread as the resting value, because PlayHitEffect adds to the live
// one.
void Crosshair::Awake() { defaultHitEffectSpread = hitEffectSpread; }

void Crosshair::OnEnable() {
  zoomSubscription = engine::EventBus::Default().Subscribe("fwztg", [this](bool on) { zoom = on; });
  if (mode == Mode::Dynamic) dynamicModeCoroutine = StartRoutine(Dynamic());
  if (rotationAnimation) rotationAnimationCoroutine = StartRoutine(RotateAnimation());
}

void Crosshair::OnDisable() {
  zoomSubscription.Reset();
  // With the subscription gone no zoom-off event would arrive, so the flag is cleared here.
  zoom = false;
}

void Crosshair::Draw(const engine::Rect& rect, const engine::Texture* texture) {
  engine::GUI::DrawTexture(rect, texture);
}

// The gap is the full distance between opposite inner ends, so each bar starts half of it from the
// centre. With w 1000, gap 60 and length 10, the left bar spans x 460 to 470 and the right one 530
// to 540.
void Crosshair::DrawBars(const engine::Texture* horizontal, const engine::Texture* vertical, float length,
                         float thickness, float gap, float w, float h) {
  Draw(MakeRect((w - thickness) / 2, (h - gap) / 2 - length, thickness, length), horizontal);
  Draw(MakeRect((w - thickness) / 2, (h + gap) / 2, thickness, length), horizontal);
  Draw(MakeRect((w - gap) / 2 - length, (h - thickness) / 2, length, thickness), vertical);
  Draw(MakeRect((w + gap) / 2, (h - thickness) / 2, length, thickness), vertical);
}

void Crosshair::OnGUI() {
  if (!canShow) return;
  float s = ScreenScale();
  float w = static_cast<float>(engine::Screen::Width());
  float h = static_cast<float>(engine::Screen::Height());
  // The pivot follows the screen as it is now (resizes, rotations).
  engine::Vector2 center{std::floor(w / 2), std::floor(h / 2)};
  engine::GUI::BeginCall();
  if (hideWhileSight) showCrosshair = !zoom;
  showCrosshair = showCrosshair && Runtime::LevelLink::CanShowCrosshair();
  if (showCrosshair && verticalTexture && horizontalTexture) {
    engine::GUI::color = tracked ? crosshairTrackedColor : crosshairColor;
    float length = s * height, thickness = s * width, gap = s * spread;
    switch (preset) {
      case Preset::Default:
        engine::GUIUtility::RotateAroundPivot(angle, center);
        DrawBars(horizontalTexture, verticalTexture, length, thickness, gap, w, h);
        break;
      case Preset::Shotgun:
        engine::GUIUtility::RotateAroundPivot(angle, center);
        // Length and thickness are swapped, which turns each bar across its arm so that the four
        // frame the centre.
        DrawBars(horizontalTexture, verticalTexture, thickness, length, gap, w, h);
        break;
      case Preset::Triangle: {
        float cx = std::floor((w - 2) / 2), cy = std::floor((h - 2) / 2);
        engine::GUIUtility::RotateAroundPivot(angle, center);
        Draw(MakeRect(cx, (h - gap) / 2 - 14, thickness, length), horizontalTexture);
        engine::GUIUtility::RotateAroundPivot(45, center);
        Draw(MakeRect((w + gap) / 2, cy, length, thickness), verticalTexture);
        Draw(MakeRect(cx, (h + gap) / 2, thickness, length), horizontalTexture);
        break;
      }
      case Preset::Dot:
        if (dotTexture)
          Draw(MakeRect(std::floor((w - 4) / 2), std::floor((h - 4) / 2), 6 * s, 6 * s), dotTexture);
        break;
    }
    engine::GUI::color = engine::Color::white;
  }
  if (hitEffectIsActive && hitEffectTexture) {
    int frame = engine::Time::FrameCount();
    if (frame != lastAnimatedFrame) {
      lastAnimatedFrame = frame;
      float dt = engine::Time::DeltaTime();
      // The fourth argument is the smoothing time, so a larger hitEffectRecoveSpeed makes the
      // marker settle more slowly.
      hitEffectSpread = engine::Mathf::SmoothDamp(hitEffectSpread, defaultHitEffectSpread, hitEffectSpeed,
                                                  dt * hitEffectRecoveSpeed, engine::Mathf::Infinity, dt);
      if (std::abs(hitEffectColor.a) > 0.001f)
        hitEffectColor.a = engine::Mathf::SmoothStep(hitEffectColor.a, 0, hitEffectHideSpeed * dt);
    }
    engine::GUI::color = hitEffectColor;
    engine::GUIUtility::RotateAroundPivot(hitEffecntAngle, center);
    DrawBars(hitEffectTexture, hitEffectTexture, s * hitEffectHeight, s * hitEffectWidth, s * hitEffectSpread,
             w, h);
    engine::GUI::color = engine::Color::white;
  }
}

// Hits stack: with the default settings, two in one frame take the spread from 15 to 115.
void Crosshair::PlayHitEffect() {
  hitEffectColor.a = 1;
  hitEffectSpread += hitEffectSpace;
}

engine::Routine Crosshair::Dynamic() {
  co_await engine::Wait::EndOfFrame();
  engine::Ref<Runtime::IWeaponAnimator> animator(GetComponent<Runtime::IWeaponAnimator>());
  Runtime::WeaponActionState last = Runtime::WeaponActionState::Idle;
  while (true) {
    if (auto* a = animator.get()) {
      Runtime::WeaponActionState state = a->GetActiveState();
      // The last state changes only when a row matches. A state without a row is looked up again
      // each frame and leaves the spread as it was, and going back to the previous state then
      // starts nothing.
      if (state != last) {
        for (const auto& row : animationStates) {
          if (row.state != state) continue;
          // Two SetSpread routines would pull the same field toward different targets, so the old
          // one is stopped first.
          if (spreadCoroutine.IsRunning()) StopRoutine(spreadCoroutine);
          spreadCoroutine = StartRoutine(SetSpread(row.spread, row.smooth));
          last = state;
          break;
        }
      }
    }
    co_await engine::Wait::NextFrame();
  }
}

// The smooth value is a blend factor per frame, not per second: 0.5 halves the remaining distance,
// so 60 heading for 100 passes 80, then 90. It ends within 0.01 of the target rather than exactly
// on it.
engine::Routine Crosshair::SetSpread(float target, float smooth) {
  while (std::abs(spread - target) > 0.01f) {
    spread = engine::Mathf::SmoothStep(spread, target, smooth);
    co_await engine::Wait::NextFrame();
  }
}

engine::Routine Crosshair::RotateAnimation() {
  while (true) {
    angle += engine::Time::DeltaTime() * rotationSpeed * (rotationSide == RotationSide::Right ? 1.0f : -1.0f);
    // Both values give the same orientation, so the jump doesn't show.
    if (angle >= 360) angle = -360;
    co_await engine::Wait::NextFrame();
  }
}

void Crosshair::StartDynamicMode() {
  if (dynamicModeCoroutine.IsRunning()) return;
  mode = Mode::Dynamic;
  dynamicModeCoroutine = StartRoutine(Dynamic());
}

// Stops only the state watcher; spreadCoroutine isn't touched here.
void Crosshair::StopDynamicMode() {
  if (!dynamicModeCoroutine.IsRunning()) return;
  mode = Mode::Static;
  StopRoutine(dynamicModeCoroutine);
  dynamicModeCoroutine.Reset();
}

void Crosshair::StartRotationAnimation() {
  if (rotationAnimationCoroutine.IsRunning()) return;
  rotationAnimation = true;
  rotationAnimationCoroutine = StartRoutine(RotateAnimation());
}

void Crosshair::StopRotationAnimation(float resetAngle) {
  if (rotationAnimationCoroutine.IsRunning()) {
    StopRoutine(rotationAnimationCoroutine);
    rotationAnimationCoroutine.Reset();
  }
  rotationAnimation = false;
  angle = resetAngle;
}

}  // namespace Ferrox::UI
