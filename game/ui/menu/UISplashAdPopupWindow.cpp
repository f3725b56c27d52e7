/*
 * Show picks one of two banners or closes the popup, and Close takes down whichever was up before
 * it dismisses.
 */
#include "game/ui/menu/UISplashAdPopupWindow.h"

#include "game/core/App.h"
#include "game/services/Ads/Ads.h"
#include "game/ui/menu/UICrosspromotionRectBanner.h"

using OVFramework::Framework::App;
namespace Ads = OVFramework::Services::Ads;

namespace {
Ads::Ads* TheAds() { return App::IsVaild() ? App::Ads() : nullptr; }
}  // namespace

void UISplashAdPopupWindow::Show(Callback callback) {
  // The base goes first, so that Dismiss(true) below closes a popup already on show, with its
  // callback handed over.
  UIPopupWindow::Show(std::move(callback));
  Ads::Ads* ads = TheAds();
  UICrosspromotionRectBanner* banner = UICrosspromotionRectBanner::Instance();
  if (ads && ads->RectangleBannerReady()) {
    ads->TryShowRectangleBanner(Ads::BannerPosition::Center);
  } else if (banner && banner->Loaded()) {
    banner->Show();
  } else {
    Dismiss(true);
  }
}

void UISplashAdPopupWindow::Close() {
  // Both are hidden, as nothing records which one Show chose.
  if (Ads::Ads* ads = TheAds()) ads->HideRectangleBanner();
  if (UICrosspromotionRectBanner* banner = UICrosspromotionRectBanner::Instance()) banner->Hide();
  Dismiss();
}
