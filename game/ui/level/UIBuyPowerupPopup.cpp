#include "game/ui/level/UIBuyPowerupPopup.h"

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
  if (Ads::Ads* ads = App::Ads()) ads->TryShowBanner(Ads::BannerPosition::Bottom);
}

void UIBuyPowerupPopup::OnDisable() {
  UIPopupWindow::OnDisable();
  if (Ads::Ads* ads = App::IsVaild() ? App::Ads() : nullptr) ads->HideBanner();
}

void UIBuyPowerupPopup::OnBuySoftCurrency() {
  auto* store = App::Store();
  auto* pack = _powerup ? _powerup->StoreData() : nullptr;
  if (!store || !pack) return;
  engine::Ref<UIBuyPowerupPopup> self = this;
  PowerupData* powerup = _powerup;
  store->Buy(pack, Store::Currency::Soft, 1, [self, powerup](Store::BuyResult result) {
    // A failed purchase leaves the popup open; the store reports why.
    if (static_cast<int>(result) <= 0) return;
    if (UIBuyPowerupPopup* p = self.get()) p->FlyIcons(powerup->Count());
  });
}

void UIBuyPowerupPopup::OnVideoButtonClick() {
  Ads::Ads* ads = App::Ads();
  if (!ads || !ads->CanShowIncentivizedVideo() || !_powerup) return;
  engine::Ref<UIBuyPowerupPopup> self = this;
  PowerupData* powerup = _powerup;
  ads->ShowIncentivizedVideo(Ads::VideoLocation::PowerupPopup, [self, powerup](bool completed) {
    if (!completed) return;
    powerup->SetAmount(powerup->Amount() + 1);
    if (UIBuyPowerupPopup* p = self.get()) p->FlyIcons(1);
  });
}

void UIBuyPowerupPopup::FlyIcons(int count) {
  engine::Image* icon = _imgIcon.get();
  engine::Transform* target = _buttonTransform.get();
  engine::Transform* parent = transform().Parent();
  if (icon && target && parent) {
    for (int i = 0; i < count; ++i) {
      engine::GameObject* copy = engine::Instantiate(icon->gameObject(), &icon->transform(), false);
      copy->transform().SetParent(parent, true);
      copy->SetActive(true);
      auto move = engine::Tweens::Move(copy->transform(), target->Position(), 0.5f);
      move->SetEase(engine::Ease::OutSine).SetDelay(0.1f * static_cast<float>(i)).SetUpdate(true);
      move->OnComplete([copy] { engine::Destroy(copy); });
    }
  }
  Dismiss();
}

}  // namespace OVFramework::Framework::Powerup
