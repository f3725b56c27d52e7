/*
 * Runs two offers that are paid for by watching a video. In both, a click sets videoPending and
 * asks the ads service for a video, and the answer comes back through OnVideo, which clears the
 * flag and accepts one answer per request. The popup then adds the gift to the item, flies icons
 * and dismisses itself; the button switches to its rewarded look and gives the user a weapon to
 * try. The ads service may be absent, so TheAds is checked before use.
 */
#include "game/ui/menu/UIOfferPopups.h"

#include <exception>

#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/tween/Tweens.h"
#include "game/core/App.h"
#include "game/model/Offers.h"
#include "game/model/WeaponData.h"
#include "game/model/WeaponID.h"
#include "game/services/Ads/Ads.h"
#include "game/services/Analystics/OVA.h"

namespace OVFramework::Framework::Store::Offer {

namespace {
Services::Ads::Ads* TheAds() { return App::IsVaild() ? App::Ads() : nullptr; }
Services::Analystics::AnalyticsParams GiftParams(const VideoGift& gift) {
  return {{"Item", gift.Item ? gift.Item->RawTitle() : std::string()}, {"Amount", gift.Amount}};
}
}  // namespace

// Video bonus.

void UIVideoBonusPopup::Show(const std::optional<VideoGift>& gift, Callback closeCallback) {
  _videoGift = gift;
  videoPending = false;
  UIPopupWindow::Show(std::move(closeCallback));
  // Redraw has to follow the base Show: it dismisses the popup when there is no gift or item, and
  // Dismiss ignores an object that is not active yet.
  Redraw();
  if (App::IsVaild() && App::Offers()) App::Offers()->VideoBonus().ShowedGift();
}

void UIVideoBonusPopup::Redraw() {
  if (!_videoGift || !_videoGift->Item) {
    Dismiss();
    return;
  }
  if (_txtCount) _txtCount->SetText("x" + std::to_string(_videoGift->Amount));
  if (_imgIcon) _imgIcon->SetSprite(_videoGift->Item->Icon());
}

void UIVideoBonusPopup::OnClose() {
  // A pending video decides the outcome; closing now would leave its reward half-applied.
  if (videoPending) return;
  Dismiss();
  if (_videoGift) Services::Analystics::OVA::Log("VideoBonusDecline", GiftParams(*_videoGift));
}

void UIVideoBonusPopup::OnWatchVideo() {
  auto* ads = TheAds();
  if (!_videoGift || videoPending || !ads) return;
  // Set before the request, because an answer delivered from inside the call would otherwise be
  // dropped by OnVideo.
  videoPending = true;
  // The callback can outlive the popup. The life token dies with this object, so an expired token
  // means that this must not be touched.
  std::weak_ptr<int> alive = life;
  ads->ShowIncentivizedVideo(Services::Ads::VideoLocation::VideoBonusPopup, [this, alive](bool completed) {
    if (!alive.expired()) OnVideo(completed);
  });
  Services::Analystics::OVA::Log("VideoBonusAccept", GiftParams(*_videoGift));
}

void UIVideoBonusPopup::OnVideo(bool completed) {
  if (!videoPending) return;  // an answer after the first counts for nothing
  videoPending = false;
  auto* ads = TheAds();
  if (!completed || !_videoGift || !_videoGift->Item) {
    if (ads) ads->SkipInterstitial(10);
    Dismiss();
    return;
  }
  if (ads) ads->SkipInterstitial(30);
  // The whole amount is credited here, before the icons fly, so the reward does not depend on the
  // animation running to its end.
  _videoGift->Item->SetAmount(_videoGift->Item->Amount() + _videoGift->Amount);
  StartRoutine(Fly(*_videoGift));
  App::SaveGame();
}

// Takes the gift by value, so the coroutine keeps its own copy across the waits even if _videoGift
// is replaced. An amount of 3 launches icons 0.1 s apart, each flying for 0.5 s, so Dismiss is
// called while some are still in the air.
engine::Routine UIVideoBonusPopup::Fly(VideoGift gift) {
  engine::GameObject* icon = _imgIcon ? &_imgIcon->gameObject() : nullptr;
  engine::Transform* parent = transform().Parent();
  for (int i = 0; i < gift.Amount; ++i) {
    if (icon && _animatedTo && parent) {
      engine::GameObject* clone = engine::Instantiate(*icon, parent, true);
      clones.emplace_back(clone);
      engine::Ref<engine::GameObject> ref(clone);
      auto move = engine::Tweens::Move(clone->transform(), _animatedTo->Position(), 0.5f);
      // Holds a Ref instead of the raw pointer, since OnDisable may have destroyed the clone
      // before the move completes.
      move->SetEase(engine::Ease::OutSine).OnComplete([ref] {
        if (ref) engine::Destroy(ref.get());
      });
    }
    co_await engine::Wait::Seconds(0.1f);
  }
  co_await engine::Wait::NextFrame();
  Dismiss();
}

int UIVideoBonusPopup::Flying() const {
  int n = 0;
  // Icons that have landed stay in the list as empty references, so the size of the list is not
  // the number in flight.
  for (auto& c : clones) n += c ? 1 : 0;
  return n;
}

void UIVideoBonusPopup::OnDisable() {
  // Icons still in the air go with the popup.
  for (auto& c : clones)
    if (c) engine::Destroy(c.get());
  clones.clear();
}

// Weapon try.

void UIWeaponTryButton::Start() {
  if (_videoGroup) _videoGroup->SetActive(true);
  if (_rewardedGroup) _rewardedGroup->SetActive(false);
}

void UIWeaponTryButton::Update() {
  if (!_obj) return;
  // Once rewarded, the button stays visible whether or not the offer or a video is still
  // available.
  if (_rewarded) {
    _obj->SetActive(true);
    return;
  }
  auto* ads = TheAds();
  bool offer = App::IsVaild() && App::Offers() && App::Offers()->WeaponTry().CanShowOffer();
  _obj->SetActive(offer && ads && ads->CanShowIncentivizedVideo());
}

void UIWeaponTryButton::OnButtonClicked() {
  auto* ads = TheAds();
  if (_rewarded || videoPending || !ads) return;
  videoPending = true;
  std::weak_ptr<int> alive = life;
  ads->ShowIncentivizedVideo(Services::Ads::VideoLocation::WeaponTry, [this, alive](bool completed) {
    if (!alive.expired()) OnVideo(completed);
  });
}

void UIWeaponTryButton::OnVideo(bool completed) {
  if (!videoPending) return;
  videoPending = false;
  auto* ads = TheAds();
  if (!completed) {
    // _rewarded stays false and videoPending is already cleared, so the player can click again for
    // another try.
    if (ads) ads->SkipInterstitial(10);
    return;
  }
  try {
    _rewarded = true;
    if (_videoGroup) _videoGroup->SetActive(false);
    if (_rewardedGroup) _rewardedGroup->SetActive(true);
    auto& offer = App::Offers()->WeaponTry();
    offer.Showed();
    WeaponData* weapon = offer.CurrentWeapon();
    if (!weapon) {
      gameObject().SetActive(false);
    } else {
      gameObject().SetActive(true);
      if (_weaponTitle) _weaponTitle->SetText(weapon->Title());
      if (_weaponIcon && weapon->Weapon() && weapon->Weapon()->GetImage())
        _weaponIcon->SetSprite(weapon->Weapon()->GetImage());
      App::User()->SetTryingWeapon(weapon);
    }
    if (ads) ads->SkipInterstitial(30);
  } catch (const std::exception& e) {
    Services::Analystics::OVA::Log("WeaponTryException", {{{"message", std::string(e.what())},
                                                           {"source", std::string("UIWeaponTryButton")}}});
  }
}

}  // namespace OVFramework::Framework::Store::Offer
