/*
 * Update polls the ad service each frame and shows whether the offer is open, while a tap starts
 * the video and its callback grants the pack. The two share videoPending, which closes the offer
 * from the tap until the callback clears it.
 */
#include "game/ui/menu/UIFreeCoin.h"

#include "engine/scene/GameObject.h"
#include "game/core/App.h"
#include "game/services/Ads/Ads.h"
#include "game/ui/menu/UIControl.h"

using OVFramework::Framework::App;

void UIFreeCoin::Update() {
  if (!App::IsVaild() || !App::Ads()) return;
  bool can = App::Ads()->CanShowIncentivizedVideo() && !videoPending;
  if (_avilableObject) _avilableObject->SetActive(can);
  if (_unaviliableObject) _unaviliableObject->SetActive(!can);
  if (_button) _button->SetInteractable(can);
}

void UIFreeCoin::OnButtonClick() {
  auto* ads = App::IsVaild() ? App::Ads() : nullptr;
  if (!ads || !_itemData || videoPending) return;
  videoPending = true;
  // The video may outlast this object: life dies with it, so an expired pointer stops the callback
  // before it touches `this`.
  std::weak_ptr<int> alive = life;
  auto* pack = _itemData;
  ads->ShowIncentivizedVideo(OVFramework::Services::Ads::VideoLocation::Home,
                             [this, alive, pack](bool completed) {
                               if (alive.expired() || !videoPending) return;
                               videoPending = false;
                               if (!completed) return;
                               pack->BuyApply(1);
                               OVFramework::Framework::UI::UIControl::ShowThanks(pack);
                             });
}
