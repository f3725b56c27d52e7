#include "game/ui/level/UIExitGamePopup.h"

#include "engine/ui/RectTransform.h"
#include "game/core/App.h"
#include "game/services/Ads/Ads.h"
#include "game/ui/menu/UIControl.h"
#include "game/ui/menu/UICrosspromotionRectBanner.h"

using OVFramework::Framework::App;
namespace Ads = OVFramework::Services::Ads;

void UIExitGamePopup::OnEnable() {
  UIPopupWindow::OnEnable();
  Ads::Ads* ads = App::Ads();
  UICrosspromotionRectBanner* promotion = UICrosspromotionRectBanner::Instance();
  bool banner = true;
  if (ads && ads->RectangleBannerReady())
    ads->TryShowRectangleBanner(Ads::BannerPosition::Top);
  else if (promotion && promotion->Loaded())
    ShowPromotion(*promotion);  // one of the maker's other apps where no ad is ready
  else
    banner = false;
  if (auto* with = _groupWithAds.get()) with->SetActive(banner);
  if (auto* without = _groupWithoutAds.get()) without->SetActive(!banner);
}

// The shared banner sits elsewhere for other screens: for this popup it covers the banner area, so
// the question's buttons stay clear. Offsets are summed without scales (the popup's entry tween
// scales it), which holds while the area's parents are centred, as the layout keeps them.
void UIExitGamePopup::ShowPromotion(UICrosspromotionRectBanner& promotion) {
  auto* holder = promotion.gameObject().GetComponent<engine::RectTransform>();
  auto* area = _groupWithAds ? _groupWithAds->GetComponent<engine::RectTransform>() : nullptr;
  engine::Transform* common = holder ? holder->transform().Parent() : nullptr;
  if (holder && area && common) {
    engine::Vector3 offset;
    engine::Transform* t = &area->transform();
    while (t && t != common) {
      offset = offset + t->LocalPosition();
      t = t->Parent();
    }
    if (t == common) {
      moved = &promotion.gameObject();
      savedPosition = holder->AnchoredPosition();
      savedSize = holder->SizeDelta();
      holder->SetAnchoredPosition({offset.x, offset.y});
      holder->SetSizeDelta({area->Rect().width, area->Rect().height});
    }
  }
  promotion.Show();
}

void UIExitGamePopup::OnDisable() {
  UIPopupWindow::OnDisable();
  // Skipped while quitting, when the application object is already gone.
  if (App::IsVaild())
    if (Ads::Ads* ads = App::Ads()) ads->HideRectangleBanner();
  if (UICrosspromotionRectBanner* promotion = UICrosspromotionRectBanner::Instance()) promotion->Hide();
  if (engine::GameObject* go = moved.get())
    if (auto* holder = go->GetComponent<engine::RectTransform>()) {
      holder->SetAnchoredPosition(savedPosition);
      holder->SetSizeDelta(savedSize);
    }
  moved = nullptr;
}

void UIExitGamePopup::OnExitGame() { OVFramework::Framework::UI::UIControl::Quit(); }
