/*
 * Runs the pause panel: it keeps the two callbacks it was shown with, calls one of them when the
 * player resumes or leaves, and edits the settings in place. The setting handlers write straight
 * to App and then call Redraw, which reads the values back from App, so the labels and the slider
 * show the stored state. Both ways out go through Hide first.
 */
#include "game/ui/level/UIPause.h"

#include "engine/base/Format.h"
#include "engine/scene/GameObject.h"
#include "game/core/App.h"
#include "game/ui/level/HudTexts.h"

using OVFramework::Framework::App;

void UIPause::Show(std::function<void()> resume, std::function<void()> mainMenu) {
  _resume = std::move(resume);
  _mainMenu = std::move(mainMenu);
  gameObject().SetActive(true);
  Redraw();
}

bool UIPause::IsShown() const { return gameObject().ActiveInHierarchy(); }

void UIPause::Hide() {
  // The popups are dismissed while the panel is still active; one that is absent or not showing is
  // skipped.
  for (auto* popup : {_optionsPopup.get(), _powerupsPopup.get()})
    if (popup && popup->Showing()) popup->Dismiss(true);
  gameObject().SetActive(false);
}

// Layout handlers cannot reach a popup while it is inactive, so the panel opens them.
void UIPause::OnOptions() {
  if (auto* popup = _optionsPopup.get(); popup && IsShown()) popup->Show();
}

void UIPause::OnPowerups() {
  if (auto* popup = _powerupsPopup.get(); popup && IsShown()) popup->Show();
}

void UIPause::OnResume() {
  if (!IsShown()) return;
  Hide();
  // The exchange empties the member before the call, so the callback cannot be run twice. The
  // panel is already hidden at that point, so IsShown is false for the callback.
  if (auto resume = std::exchange(_resume, nullptr)) resume();
  _mainMenu = nullptr;
}

void UIPause::OnMainMenu() {
  if (!IsShown()) return;
  Hide();
  if (auto menu = std::exchange(_mainMenu, nullptr)) menu();
  _resume = nullptr;
}

// The names are matched exactly, and an unknown one changes no setting.
void UIPause::OnToggle(std::string toggle) {
  if (toggle == "Music")
    App::SetMusicEnable(!App::MusicEnable());
  else if (toggle == "Sound")
    App::SetAudioEnabled(!App::AudioEnabled());
  else if (toggle == "Assist")
    App::SetAssistTarget(!App::AssistTarget());
  Redraw();
}

// The value passed in is ignored in favour of the slider's own. Redraw then sets the slider
// without notifying, which keeps this handler from being triggered again.
void UIPause::OnSliderValueChanged(float) {
  if (engine::Slider* s = _sensitivitySlider.get()) App::SetSensitivity(s->Value());
  Redraw();
}

void UIPause::Redraw() {
  if (engine::Slider* s = _sensitivitySlider.get()) s->SetValueWithoutNotify(App::Sensitivity());
  if (engine::Text* t = _sensitivityValue.get()) t->SetText(HudTexts::SensitivityText(App::Sensitivity()));
  // The row names the state a tap switches to: "off" while the setting is on.
  auto row = [this](engine::Text* t, const std::string& label, bool on) {
    // With the default format and music on, the row shows the text of "hud.pause.music", a colon
    // and the text of "hud.pause.off".
    if (t)
      t->SetText(engine::Format(_format, HudTexts::Get(label), HudTexts::Get(on ? _offString : _onString)));
  };
  row(_musciText.get(), _musicString, App::MusicEnable());
  row(_soundText.get(), _soundString, App::AudioEnabled());
  row(_targetAssistText.get(), _targetAssistString, App::AssistTarget());
}
