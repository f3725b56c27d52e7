#include "game/ui/level/UIExitGamePopup.h"

#include "game/core/App.h"
#include "game/services/Ads/Ads.h"
#include "game/ui/menu/UIControl.h"

using OVFramework::Framework::App;
namespace Ads = OVFramework::Services::Ads;

void UIExitGamePopup::OnEnable() {
  UIPopupWindow::OnEnable();
  Ads::Ads* ads = App::Ads();
  bool banner = ads && ads->RectangleBannerReady();
  if (banner) ads->TryShowRectangleBanner(Ads::BannerPosition::Top);
  if (auto* with = _groupWithAds.get()) with->SetActive(banner);
  if (auto* without = _groupWithoutAds.get()) without->SetActive(!banner);
}

void UIExitGamePopup::OnDisable() {
  UIPopupWindow::OnDisable();
  // Skipped while quitting, when the application object is already gone.
  if (App::IsVaild())
    if (Ads::Ads* ads = App::Ads()) ads->HideRectangleBanner();
}

void UIExitGamePopup::OnExitGame() { OVFramework::Framework::UI::UIControl::Quit(); }
