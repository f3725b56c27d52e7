/*
 * Decides which parts of the touch layout are visible and, off Android, has the input manager read
 * the on-screen controls beside the hardware. Update polls for touches and the cursor key and
 * shows the controls by whether the level is being played; Apply redraws what depends on
 * auto-shot, the sight and touch mode. OnDisable undoes what OnEnable set up: the subscription and
 * the input method.
 */
#include "game/ui/level/UITouchControls.h"

#include "engine/bus/EventBus.h"
#include "engine/input/Input.h"
#include "engine/platform/Device.h"
#include "game/core/App.h"
#include "game/gameplay/level/GameManager.h"
#include "game/ui/level/HudTexts.h"

using engine::CrossPlatformInputManager;
using OVFramework::Framework::App;

namespace {
bool touchMode = engine::Device::IsAndroid();

// Update calls this every frame, so objects already in the wanted state are left alone.
void Show(const engine::Ref<engine::GameObject>& g, bool on) {
  if (engine::GameObject* go = g.get(); go && go->ActiveSelf() != on) go->SetActive(on);
}
}  // namespace

bool UITouchControls::TouchMode() { return touchMode; }
// On Android touch mode stays on whatever is passed.
void UITouchControls::SetTouchMode(bool on) { touchMode = on || engine::Device::IsAndroid(); }

// Replaces only the Hardware method, at most once per enable. Update calls it too, so the switch
// still happens if Hardware becomes active later.
void UITouchControls::EnterTouchInput() {
  if (switched || engine::Device::IsAndroid() ||
      CrossPlatformInputManager::ActiveMethod() != engine::ActiveInputMethod::Hardware)
    return;
  before = CrossPlatformInputManager::ActiveMethod();
  CrossPlatformInputManager::SwitchActiveInputMethod(engine::ActiveInputMethod::Combined);
  switched = true;
}

void UITouchControls::OnEnable() {
  // A finger works the layout from the first frame; the devices keep playing beside it.
  EnterTouchInput();
  // Sight changes are not heard while disabled, so an old state cannot be relied on.
  sighted = false;
  zoom = engine::EventBus::Default().Subscribe("fwztg", [this](bool on) {
    sighted = on;
    Apply();
  });
  Apply();
  DrawCursorHint();
}

void UITouchControls::OnDisable() {
  zoom.Reset();
  // Ends the pointer-only mouse mode, which would otherwise outlast the layout.
  SetCursorFree(false);
  if (switched) CrossPlatformInputManager::SwitchActiveInputMethod(before);
  switched = false;
}

void UITouchControls::SetCursorFree(bool on) {
  if (engine::Device::IsAndroid()) on = false;
  if (on == cursorFree) return;
  cursorFree = on;
  // The player's controller frees or captures the cursor from this on its next frame.
  engine::Input::SetMousePointerOnly(on);
  DrawCursorHint();
}

void UITouchControls::DrawCursorHint() {
  if (engine::Text* t = _cursorHint.get())
    t->SetText(HudTexts::Get(cursorFree ? _cursorFreeKey : _cursorLockedKey));
}

bool UITouchControls::FireButtonsShown() const { return !App::AutoShot() || sighted; }

void UITouchControls::OnAutoShotToggle() {
  App::SetAutoShot(!App::AutoShot());
  Apply();
}

void UITouchControls::Apply() {
  bool fire = FireButtonsShown();
  for (auto& b : _fireButtons) Show(b, fire);
  Show(_autoShotOn, App::AutoShot());
  Show(_autoShotOff, !App::AutoShot());
  for (auto& k : _keyHints) Show(k, !touchMode);
  drawnTouch = touchMode;
}

void UITouchControls::Update() {
  if (!touchMode && engine::Input::TouchCount() > 0) SetTouchMode(true);
  EnterTouchInput();
  // The mode is shared by the whole process and can change from outside, so it is compared with
  // the one last drawn.
  if (drawnTouch != touchMode) Apply();
  GameManager* gm = GameManager::Instance();
  // Without a GameManager the level counts as played, and the controls stay up.
  bool playing = !gm || gm->Playing();
  if (playing && !engine::Device::IsAndroid() && engine::Input::HasAxis(kFreeCursorButton) &&
      engine::Input::GetButtonDown(kFreeCursorButton))
    SetCursorFree(!cursorFree);
  Show(_controls, playing);
  Show(_powerups, playing);
}
