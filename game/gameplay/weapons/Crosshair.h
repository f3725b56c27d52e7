/*
 * Declares the component's settings and the live values that its routines and OnGUI share. Callers
 * flip flags and trigger hits, the routines change spread and angle over time, and OnGUI turns the
 * current values into rectangles passed to Draw. Fields exposes the configuration, while the
 * routine handles, the damping state and flags such as tracked and zoom exist only at run time.
 */
#pragma once
// The firearm's crosshair, drawn in immediate mode on every repaint: four bars (or a triangle, or a
// dot) around the screen centre scaled by the screen density, tinted while aim assist tracks a
// target, widening with the action state in Dynamic mode, optionally spinning, and a hit marker that
// flares on each hit and fades. Sizes are in pixels at 280 dpi.
#include <string_view>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Event.h"
#include "engine/base/Rect.h"
#include "engine/base/Vector2.h"
#include "engine/render/Texture.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "game/gameplay/weapons/IWeaponAnimator.h"

namespace Ferrox::UI {

class Crosshair : public engine::Behaviour {
 public:
  enum class Mode { Static = 0, Dynamic = 1 };
  enum class Preset { Default = 0, Shotgun = 1, Triangle = 2, Dot = 3 };
  enum class RotationSide { Left = 0, Right = 1 };
  // One row of the Dynamic mode table: when the weapon enters the state, the crosshair eases to
  // this spread. The first row for a state wins, so a later duplicate is never reached.
  struct AnimationState {
    Runtime::WeaponActionState state = Runtime::WeaponActionState::Idle;
    float spread = 0;
    float smooth = 0;
    template <class V>
    void Fields(V& v) {
      v("state", state);
      v("spread", spread);
      v("smooth", smooth);
    }
  };

  // Density the sizes are drawn at; a desktop screen reporting less than kMinScreenDpi uses it too.
  static constexpr float kReferenceDpi = 280;
  static constexpr float kMinScreenDpi = 120;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnGUI() override;
  engine::Routine Dynamic();
  engine::Routine RotateAnimation();
  engine::Routine SetSpread(float target, float smooth);

  bool CanShow() const { return canShow; }
  // Master switch: when false, OnGUI returns before drawing anything, so the hit marker vanishes
  // too and its easing pauses.
  void CanShow(bool value) { canShow = value; }
  bool Tracked() const { return tracked; }
  // Affects only the tint, choosing crosshairTrackedColor over crosshairColor.
  void SetTracked(bool value) { tracked = value; }
  bool GoalInRange() const { return goalInRange; }
  void GoalInRange(bool value) { goalInRange = value; }
  bool Zoom() const { return zoom; }
  void PlayHitEffect();
  void StartDynamicMode();
  void StopDynamicMode();
  void StartRotationAnimation();
  void StopRotationAnimation(float resetAngle);

  Mode GetMode() const { return mode; }
  // Records the mode without starting or stopping the watcher, so it matters at the next enable.
  // StartDynamicMode and StopDynamicMode change the mode and the routine together.
  void SetMode(Mode value) { mode = value; }
  Preset GetPreset() const { return preset; }
  void SetPreset(Preset value) { preset = value; }
  float GetSpread() const { return spread; }
  // Takes effect at once, but a SetSpread routine still running carries on from this value toward
  // its own target.
  void SetSpread(float value) { spread = value; }
  float GetAngle() const { return angle; }
  float GetHitEffectSpread() const { return hitEffectSpread; }
  float GetHitEffectAlpha() const { return hitEffectColor.a; }
  bool ShowCrosshair() const { return showCrosshair; }
  // Lasts only while hideWhileSight is off; otherwise OnGUI recomputes the flag from zoom on each
  // call.
  void ShowCrosshair(bool value) { showCrosshair = value; }
  bool HideWhileSight() const { return hideWhileSight; }
  void HideWhileSight(bool value) { hideWhileSight = value; }
  bool HitEffectIsActive() const { return hitEffectIsActive; }
  void HitEffectIsActive(bool value) { hitEffectIsActive = value; }
  // The textures are held as plain pointers and never deleted here. The vertical and horizontal
  // ones gate every preset, Dot included, so both must be set for a crosshair to appear.
  void SetTextures(engine::Texture* vertical, engine::Texture* horizontal, engine::Texture* dot,
                   engine::Texture* hit) {
    verticalTexture = vertical;
    horizontalTexture = horizontal;
    dotTexture = dot;
    hitEffectTexture = hit;
  }

  // The scale of every size for the current screen.
  static float ScreenScale();

  template <class V>
  void Fields(V& v) {
    v("mode", mode);
    v("animationStates", animationStates);
    v("preset", preset);
    v("verticalTexture", verticalTexture);
    v("horizontalTexture", horizontalTexture);
    v("crosshairColor", crosshairColor);
    v("crosshairTrackedColor", crosshairTrackedColor);
    v("height", height);
    v("width", width);
    v("spread", spread);
    v("angle", angle);
    v("showCrosshair", showCrosshair);
    v("hideWhileSight", hideWhileSight);
    v("rotationSide", rotationSide);
    v("rotationSpeed", rotationSpeed);
    v("rotationAnimation", rotationAnimation);
    v("dotTexture", dotTexture);
    v("hitEffectTexture", hitEffectTexture);
    v("hitEffectColor", hitEffectColor);
    v("hitEffectHeight", hitEffectHeight);
    v("hitEffectWidth", hitEffectWidth);
    v("hitEffectSpread", hitEffectSpread);
    v("hitEffectHideSpeed", hitEffectHideSpeed);
    v("hitEffecntAngle", hitEffecntAngle);
    v("hitEffectRecoveSpeed", hitEffectRecoveSpeed);
    v("hitEffectSpace", hitEffectSpace);
    v("hitEffectIsActive", hitEffectIsActive);
  }

 protected:
  // Every bar goes through here (tests record them).
  virtual void Draw(const engine::Rect& rect, const engine::Texture* texture);

 private:
  // Length runs away from the centre and thickness across it; the values arrive already scaled.
  void DrawBars(const engine::Texture* horizontal, const engine::Texture* vertical, float length,
                float thickness, float gap, float w, float h);

  Mode mode = Mode::Static;
  std::vector<AnimationState> animationStates;
  Preset preset = Preset::Default;
  engine::Texture* verticalTexture = nullptr;
  engine::Texture* horizontalTexture = nullptr;
  engine::Color crosshairColor = engine::Color::white;
  engine::Color crosshairTrackedColor = engine::Color::red;
  float height = 10;
  float width = 3;
  // Distance between opposite bars before scaling: 60 leaves 30 on each side of the centre.
  float spread = 60;
  float angle = 0;  // degrees
  bool showCrosshair = true;
  bool hideWhileSight = true;
  RotationSide rotationSide = RotationSide::Right;
  float rotationSpeed = 25;  // degrees per second
  // Read on enable to decide whether the spin starts; the start and stop methods keep it in step.
  bool rotationAnimation = false;
  engine::Texture* dotTexture = nullptr;
  engine::Texture* hitEffectTexture = nullptr;
  // The alpha doubles as the marker's fade state: a hit sets it to 1 and OnGUI eases it toward 0.
  engine::Color hitEffectColor = engine::Color::white;
  float hitEffectHeight = 10;
  float hitEffectWidth = 3;
  float hitEffectSpread = 15;
  // Multiplied by the frame time to give the fade's blend factor: 7.5 at 0.02 s per frame is 0.15.
  float hitEffectHideSpeed = 7.5f;
  float hitEffecntAngle = 45;
  float hitEffectRecoveSpeed = 5;
  float hitEffectSpace = 50;
  bool hitEffectIsActive = true;

  engine::RoutineHandle dynamicModeCoroutine;
  engine::RoutineHandle rotationAnimationCoroutine;
  engine::RoutineHandle spreadCoroutine;
  // Resting spread that the marker returns to; Awake replaces it with the configured
  // hitEffectSpread.
  float defaultHitEffectSpread = 15;
  // Velocity that SmoothDamp carries from one frame to the next, so it must persist between calls.
  float hitEffectSpeed = 0;
  bool tracked = false;
  bool canShow = true;
  // Follows the bus event subscribed to in OnEnable.
  bool zoom = false;
  bool goalInRange = false;
  int lastAnimatedFrame = -1;  // the marker eases once per frame however often the GUI repaints
  engine::Subscription zoomSubscription;
};

}  // namespace Ferrox::UI

template <>
struct engine::EnumNames<Ferrox::UI::Crosshair::Mode> {
  // Names stand in the order of the enum's values, so a new mode needs its name at the matching
  // index.
  static constexpr std::string_view names[] = {"Static", "Dynamic"};
};
template <>
struct engine::EnumNames<Ferrox::UI::Crosshair::Preset> {
  static constexpr std::string_view names[] = {"Default", "Shotgun", "Triangle", "Dot"};
};
template <>
struct engine::EnumNames<Ferrox::UI::Crosshair::RotationSide> {
  static constexpr std::string_view names[] = {"Left", "Right"};
};
