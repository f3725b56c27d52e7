/*
 * Shows and changes the settings held by the application object. Toggles and the slider write
 * there first and then call Redraw, which reads all values back, so the screen holds no copy of
 * its own. Start fills in the version text and makes it tappable, feeding the tap counter that
 * unlocks the super-user mode.
 */
#include "game/ui/level/UIOptionWindow.h"

#include "engine/base/Format.h"
#include "engine/scene/Time.h"
#include "engine/ui/Button.h"
#include "game/core/App.h"
#include "game/core/BuildInfo.h"
#include "game/ui/level/HudTexts.h"
#include "game/ui/menu/UIControl.h"

using OVFramework::Framework::App;

std::string UIOptionWindow::VersionText(const std::string& version, const std::string& build) {
  // Without build information there is no version to tell; "v()" would only puzzle.
  if (version.empty() && build.empty()) return {};
  return "v" + version + "(" + build + ")";
}

void UIOptionWindow::OnEnable() {
  UIWindow::OnEnable();
  Redraw();
}

void UIOptionWindow::Start() {
  engine::Text* v = _version.get();
  if (!v) return;
  v->SetText(
      VersionText(OVFramework::Core::BuildInfo::AppVersion(), OVFramework::Core::BuildInfo::BuildNumber()));
  auto* button = v->GetComponent<engine::Button>();
  // The layout need not give the text a button: one is added when missing, and the text is made a
  // raycast target so that taps reach it.
  if (!button) button = v->gameObject().AddComponent<engine::Button>();
  v->SetRaycastTarget(true);
  versionTap = button->onClick.Subscribe([this] { OnVersionTap(); });
}

void UIOptionWindow::Redraw() {
  // Set without notifying, since Redraw also runs from the slider's own handler and a notification
  // would call it again.
  if (engine::Slider* s = _sensitivitySlider.get()) s->SetValueWithoutNotify(App::Sensitivity());
  if (engine::Text* t = _sensitivityValue.get()) t->SetText(HudTexts::SensitivityText(App::Sensitivity()));
  auto row = [this](engine::Text* t, const std::string& label, bool on) {
    if (t)
      t->SetText(engine::Format(_format, HudTexts::Get(label), HudTexts::Get(on ? _offString : _onString)));
  };
  row(_musciText.get(), _musicString, App::MusicEnable());
  row(_soundText.get(), _soundString, App::AudioEnabled());
  row(_targetAssistText.get(), _targetAssistString, App::AssistTarget());
}

// The name comes from the message and must match exactly; an unknown one changes no setting and
// only redraws.
void UIOptionWindow::OnToggle(std::string toggle) {
  if (toggle == "Music")
    App::SetMusicEnable(!App::MusicEnable());
  else if (toggle == "Sound")
    App::SetAudioEnabled(!App::AudioEnabled());
  else if (toggle == "Assist")
    App::SetAssistTarget(!App::AssistTarget());
  Redraw();
}

void UIOptionWindow::OnSliderValueChanged(float) {
  // The value is read from the slider itself and the argument is ignored; without a slider the
  // setting stays as it was.
  if (engine::Slider* s = _sensitivitySlider.get()) App::SetSensitivity(s->Value());
  Redraw();
}

void UIOptionWindow::OnBack() {
  if (auto* control = OVFramework::Framework::UI::UIControl::Instance()) control->BackAction();
}

void UIOptionWindow::OnPrivacyPolicy() { App::OpenPrivacyPolicy(); }
void UIOptionWindow::OnReportIssue() { App::OpenFeedBack(); }

bool UIOptionWindow::OnVersionTap() {
  float now = engine::Time::RealtimeSinceStartup();
  if (touchCount == 0) {
    touchCount = 1;
    lastTouchTime = now;
    return false;
  }
  // A slow tap starts over and does not count itself.
  touchCount = now - lastTouchTime > 1 ? 0 : touchCount + 1;
  lastTouchTime = now;
  if (touchCount < 3) return false;
  // Cleared so that another unlock takes three new taps.
  touchCount = 0;
  App::UnlockSuperUser();
  return true;
}
