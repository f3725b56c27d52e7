/*
 * Copies the stored music, sound, aim-assist and sensitivity settings into the popup's widgets
 * when it opens, and writes the widgets' values back when one of its buttons closes it. The button
 * handlers share Hide, the one place here that stores settings. Show and OnDisable also pair up to
 * put a banner at the bottom of the screen and take it away again.
 */
#include "game/ui/level/UIOptions.h"

#include "game/core/App.h"
#include "game/gameplay/level/GameManager.h"
#include "game/services/Ads/Ads.h"
#include "game/ui/menu/UIControl.h"

using OVFramework::Framework::App;
namespace Ads = OVFramework::Services::Ads;

void UIOptions::Show() {
  gameObject().SetActive(true);
  // The WithoutNotify setters keep this filling from firing the change handlers as if the player
  // had edited the widgets.
  if (auto* t = _togMusic.get()) t->SetIsOnWithoutNotify(App::MusicEnable());
  if (auto* t = _togAudio.get()) t->SetIsOnWithoutNotify(App::AudioEnabled());
  if (auto* t = _togAutoFire.get()) t->SetIsOnWithoutNotify(App::AssistTarget());
  if (auto* s = _sensitivity.get()) s->SetValueWithoutNotify(App::Sensitivity());
  UIPopupWindow::Show(Callback{});
  if (Ads::Ads* ads = App::Ads()) ads->TryShowBanner(Ads::BannerPosition::Bottom);
}

void UIOptions::OnDisable() {
  UIPopupWindow::OnDisable();
  // A disable can also arrive during teardown, so App is asked for its ads only while it reports
  // itself valid.
  if (Ads::Ads* ads = App::IsVaild() ? App::Ads() : nullptr) ads->HideBanner();
}

void UIOptions::Hide() {
  // A widget that is not wired leaves its stored setting untouched.
  if (auto* t = _togAudio.get()) App::SetAudioEnabled(t->IsOn());
  if (auto* t = _togMusic.get()) App::SetMusicEnable(t->IsOn());
  if (auto* t = _togAutoFire.get()) App::SetAssistTarget(t->IsOn());
  if (auto* s = _sensitivity.get()) App::SetSensitivity(s->Value());
  Dismiss();
}

void UIOptions::OnBtnHome() {
  if (GameManager* gm = GameManager::Instance()) gm->LoadHomeScreen();
  Hide();
}

void UIOptions::OnBtnContinue() {
  if (GameManager* gm = GameManager::Instance()) gm->ResumeGame();
  Hide();
}

void UIOptions::OnBtnReplay() {
  if (GameManager* gm = GameManager::Instance()) gm->Replay();
  Hide();
}

void UIOptions::OnBtnExit() {
  // Stores the settings before the quit is requested, so they are already in place when the
  // end-of-frame save runs.
  Hide();
  // The run ends at the end of this frame, after the save.
  OVFramework::Framework::UI::UIControl::Quit();
  if (Ads::Ads* ads = App::Ads()) ads->TryShowInterstitial(Ads::IntersitialLocation::NoLocation);
}
