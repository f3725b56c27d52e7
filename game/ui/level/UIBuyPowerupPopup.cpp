/*
 * Fills the popup from the powerup handed to Show and brings both ways of paying to the same
 * ending. A coin purchase goes through the tile's buy panel or straight to the store, a video
 * through the ads service; on success either callback calls FlyIcons, which sends the copies off
 * and dismisses the window. While enabled, the popup also keeps crosshairs hidden and asks for a
 * bottom banner, and OnDisable undoes both.
 */
#include "game/ui/level/UIBuyPowerupPopup.h"

#include <algorithm>

#include "engine/scene/Objects.h"
#include "engine/tween/Tweens.h"
#include "game/core/App.h"
#include "game/model/Store.h"
#include "game/services/Ads/Ads.h"

namespace OVFramework::Framework::Powerup {

namespace Ads = OVFramework::Services::Ads;

void UIBuyPowerupPopup::Show(PowerupData* powerup, std::function<void()> callback, engine::Transform* btn) {
  _powerup = powerup;
  _callback = std::move(callback);
  _buttonTransform = btn;
  UIPopupWindow::Show(Callback{});
  Redraw();
}

void UIBuyPowerupPopup::Redraw() {
  if (!_powerup) {
    Dismiss(true);
    return;
  }
  if (engine::Text* t = _txtName.get()) t->SetText(_powerup->Title());
  if (engine::Text* t = _txtDesc.get()) t->SetText(_powerup->Description());
  if (engine::Image* i = _imgIcon.get()) i->SetSprite(_powerup->Icon());
  if (auto* tile = _storeItemPack.get()) tile->SetData(_powerup->StoreData());
  if (engine::Text* t = _txtPrice.get()) {
    auto* pack = _powerup->StoreData();
    auto cost = pack ? pack->SoftCurrencyCost() : std::nullopt;
    t->SetText(cost ? std::to_string(*cost) : std::string("-"));
  }
  Ads::Ads* ads = App::Ads();
  if (engine::GameObject* v = _videoButton.get()) v->SetActive(ads && ads->CanShowIncentivizedVideo());
}

void UIBuyPowerupPopup::OnEnable() {
  UIPopupWindow::OnEnable();
  for (auto* crosshair : engine::FindObjectsOfType<Ferrox::UI::Crosshair>(true))
    if (crosshair->CanShow()) {
      // Only crosshairs that could show are remembered, so OnDisable does not turn on one that
      // something else had hidden.
      crosshair->CanShow(false);
      hidden.emplace_back(crosshair);
    }
  if (Ads::Ads* ads = App::Ads()) ads->TryShowBanner(Ads::BannerPosition::Bottom);
}

void UIBuyPowerupPopup::OnDisable() {
  UIPopupWindow::OnDisable();
  for (auto& crosshair : hidden)
    if (auto* c = crosshair.get()) c->CanShow(true);
  hidden.clear();
  if (Ads::Ads* ads = App::IsVaild() ? App::Ads() : nullptr) ads->HideBanner();
}

void UIBuyPowerupPopup::OnBuySoftCurrency() {
  auto* pack = _powerup ? _powerup->StoreData() : nullptr;
  if (!pack) return;
  engine::Ref<UIBuyPowerupPopup> self = this;
  // Captured now, so the count comes from the powerup bought even if the popup shows another when
  // the result arrives.
  PowerupData* powerup = _powerup;
  auto bought = [self, powerup](Store::BuyResult result) {
    // A failed purchase leaves the popup open; the buy panel or the store reports why.
    if (static_cast<int>(result) <= 0) return;
    if (UIBuyPowerupPopup* p = self.get()) p->FlyIcons(powerup->Count());
  };
  Store::UI::UIBuyPanel* panel = _storeItemPack ? _storeItemPack->BuyPanel() : nullptr;
  // The panel is used only while it holds this very pack; otherwise one pack is bought straight
  // from the store.
  if (panel && panel->Buyable() == pack) {
    panel->BuySoftCurrency(bought);
    return;
  }
  if (auto* store = App::Store()) store->Buy(pack, Store::Currency::Soft, 1, bought);
}

void UIBuyPowerupPopup::OnVideoButtonClick() {
  Ads::Ads* ads = App::Ads();
  if (!ads || !ads->CanShowIncentivizedVideo() || !_powerup) return;
  engine::Ref<UIBuyPowerupPopup> self = this;
  PowerupData* powerup = _powerup;
  ads->ShowIncentivizedVideo(Ads::VideoLocation::PowerupPopup, [self, powerup](bool completed) {
    if (!completed) return;
    // Credited outside the popup check, so the unit is kept even if the window is gone when the
    // video ends.
    powerup->SetAmount(powerup->Amount() + 1);
    if (UIBuyPowerupPopup* p = self.get()) p->FlyIcons(1);
  });
}

int UIBuyPowerupPopup::IconsInFlight() const {
  // Copies that have landed leave empty handles behind until the next FlyIcons, so the size of
  // flying would count too many.
  return static_cast<int>(std::count_if(flying.begin(), flying.end(), [](const auto& g) { return g.get(); }));
}

void UIBuyPowerupPopup::FlyIcons(int count) {
  engine::Image* icon = _imgIcon.get();
  engine::Transform* target = _buttonTransform.get();
  engine::Transform* parent = transform().Parent();
  std::erase_if(flying, [](const engine::Ref<engine::GameObject>& g) { return !g; });
  if (icon && target && parent) {
    for (int i = 0; i < count; ++i) {
      // Placed under the popup's parent, not the popup itself, so that dismissing the window does
      // not take the copies with it.
      engine::GameObject* copy = engine::Instantiate(icon->gameObject(), parent, true);
      copy->SetActive(true);
      flying.emplace_back(copy);
      auto move = engine::Tweens::Move(copy->transform(), target->Position(), 0.5f);
      // Three copies start at 0, 0.1 and 0.2 s and land at 0.5, 0.6 and 0.7 s.
      move->SetEase(engine::Ease::OutSine).SetDelay(0.1f * static_cast<float>(i)).SetUpdate(true);
      move->OnComplete([copy] { engine::Destroy(copy); });
    }
  }
  // Reached even when no copy could be made, so a success still closes the popup.
  Dismiss();
}

}  // namespace OVFramework::Framework::Powerup
