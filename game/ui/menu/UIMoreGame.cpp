/*
 * Tries an interstitial first and opens the page only if none was shown; an empty page setting
 * opens nothing.
 */
#include "game/ui/menu/UIMoreGame.h"

#include "engine/platform/Device.h"
#include "game/core/App.h"
#include "game/services/Ads/Ads.h"

using OVFramework::Framework::App;
namespace Ads = OVFramework::Services::Ads;

void UIMoreGame::OnMoreClicked() {
  Ads::Ads* ads = App::IsVaild() ? App::Ads() : nullptr;
  if (ads && ads->TryShowInterstitial(Ads::IntersitialLocation::MoreGame)) return;
  if (!_developerPage.empty()) engine::Device::OpenUrl(_developerPage);
}
