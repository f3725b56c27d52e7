#include "game/ui/level/UITouchControls.h"

#include "engine/bus/EventBus.h"
#include "engine/platform/Device.h"
#include "game/core/App.h"
#include "game/gameplay/level/GameManager.h"

using engine::CrossPlatformInputManager;
using OVFramework::Framework::App;

void UITouchControls::OnEnable() {
  if (!engine::Device::IsAndroid() &&
      CrossPlatformInputManager::ActiveMethod() == engine::ActiveInputMethod::Hardware) {
    before = CrossPlatformInputManager::ActiveMethod();
    CrossPlatformInputManager::SwitchActiveInputMethod(engine::ActiveInputMethod::Combined);
    switched = true;
  }
  sighted = false;
  zoom = engine::EventBus::Default().Subscribe("fwztg", [this](bool on) {
    sighted = on;
    Apply();
  });
  Apply();
}

void UITouchControls::OnDisable() {
  zoom.Reset();
  if (switched) CrossPlatformInputManager::SwitchActiveInputMethod(before);
  switched = false;
}

bool UITouchControls::FireButtonsShown() const { return !App::AutoShot() || sighted; }

void UITouchControls::OnAutoShotToggle() {
  App::SetAutoShot(!App::AutoShot());
  Apply();
}

void UITouchControls::Apply() {
  bool fire = FireButtonsShown();
  for (auto& b : _fireButtons)
    if (engine::GameObject* go = b.get()) go->SetActive(fire);
  if (engine::GameObject* on = _autoShotOn.get()) on->SetActive(App::AutoShot());
  if (engine::GameObject* off = _autoShotOff.get()) off->SetActive(!App::AutoShot());
}

void UITouchControls::Update() {
  GameManager* gm = GameManager::Instance();
  bool playing = !gm || gm->Playing();
  if (engine::GameObject* c = _controls.get(); c && c->ActiveSelf() != playing) c->SetActive(playing);
}
