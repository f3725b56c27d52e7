/*
 * Shows a powerup's count, description, icon and store pack, and grants a free pack for a
 * completed video. Set binds the data and, on an enabled panel, subscribes to its amount;
 * OnDisable drops that subscription and OnEnable runs Set again to restore it. The free button is
 * worked out anew each frame from the pending flag and the ads service.
 */
#include "game/ui/level/UIPowerupInfo.h"

#include "game/core/App.h"
#include "game/services/Ads/Ads.h"
#include "game/ui/level/HudTexts.h"

using OVFramework::Framework::App;
namespace Ads = OVFramework::Services::Ads;

namespace {
Ads::Ads* TheAds() { return App::IsVaild() ? App::Ads() : nullptr; }
}  // namespace

void UIPowerupInfo::Set(PowerupData* data) {
  if (!data) return;
  _powerupData = data;
  // A panel filled while inactive does not subscribe yet; OnEnable calls Set again and does it
  // then.
  if (IsActiveAndEnabled()) {
    amountChanged = data->AmountChanged.Subscribe([this](int, int) { Redraw(); });
  }
  if (auto* pack = _storeItemPack.get()) pack->SetData(data->StoreData());
  Redraw();
}

void UIPowerupInfo::OnEnable() {
  if (_powerupData) Set(_powerupData);
}

void UIPowerupInfo::OnDisable() { amountChanged.Reset(); }

void UIPowerupInfo::Redraw() {
  if (!_powerupData) return;
  if (engine::Text* t = _txtCount.get())
    t->SetText(engine::Format(HudTexts::Get(_countString), _powerupData->Amount()));
  if (engine::Text* t = _txtDescription.get()) t->SetText(_powerupData->Description());
  if (engine::Image* i = _icon.get()) i->SetSprite(_powerupData->Icon());
  ShowFreeButton();
}

void UIPowerupInfo::ShowFreeButton() {
  engine::GameObject* free = _freeObj.get();
  if (!free) return;
  Ads::Ads* ads = TheAds();
  bool show = !pending && ads && ads->CanShowIncentivizedVideo();
  // This runs every frame, so SetActive is called only when the state changes.
  if (free->ActiveSelf() != show) free->SetActive(show);
}

// A video may become ready, or stop being so, while the panel is up.
void UIPowerupInfo::Update() { ShowFreeButton(); }

void UIPowerupInfo::OnFreeClicked() {
  Ads::Ads* ads = TheAds();
  if (pending || !_powerupData || !ads || !ads->CanShowIncentivizedVideo()) return;
  // Set before the request, so that a callback answering at once still has the last word and
  // clears it.
  pending = true;
  ShowFreeButton();
  // The panel may be destroyed before the video answers, so the callback holds a Ref and checks
  // it. The powerup is captured separately: the pack is granted even without the panel, and to the
  // powerup shown at the click even if Set has since bound another.
  engine::Ref<UIPowerupInfo> self = this;
  PowerupData* powerup = _powerupData;
  ads->ShowIncentivizedVideo(Ads::VideoLocation::PowerupPopup, [self, powerup](bool completed) {
    if (UIPowerupInfo* info = self.get()) info->pending = false;
    // A powerup without a free pack grants nothing, so there is nothing to thank for.
    auto* pack = completed ? powerup->Free() : nullptr;
    if (pack) pack->BuyApply(1);
    if (UIPowerupInfo* info = self.get()) {
      if (pack)
        if (auto* thanks = info->_buyThanks.get()) thanks->Show(pack);
      info->Redraw();
    }
  });
}
