#include "game/ui/menu/UIRatePopup.h"

#include <charconv>

#include "engine/sdk/Sdks.h"
#include "game/core/App.h"
#include "game/services/Rater/AppRater.h"

namespace OVFramework::Framework::Rater {

void UIRatePopup::OnEnable() {
  if (_rateGroup) _rateGroup->SetActive(true);
  if (_reportGroup) _reportGroup->SetActive(false);
}

void UIRatePopup::OnDestroy() {
  // A review still running keeps the loading popup up; nothing will close it after this.
  if (reviewing) App::ShowLoadingPopup(false);
}

void UIRatePopup::OnStarClicked(engine::GameObject* star) {
  if (star) OnStarNamed(star->Name());
}

void UIRatePopup::OnStarNamed(const std::string& name) {
  if (_stars.empty() || reviewing) return;
  int number = 0;
  const char* end = name.data() + name.size();
  auto [ptr, ec] = std::from_chars(name.data(), end, number);
  // Only a whole star number of this popup counts; any other name leaves the choice as it was.
  if (ec != std::errc() || ptr != end || number < 1 || number > static_cast<int>(_stars.size())) return;
  _selectedStarNum = number;
  LightStars();
}

void UIRatePopup::OnStarChanged(int stars) { _selectedStarNum = stars; }

void UIRatePopup::LightStars() {
  for (std::size_t i = 0; i < _stars.size(); ++i)
    if (_stars[i]) _stars[i]->SetActive(static_cast<int>(i) < _selectedStarNum);
}

void UIRatePopup::OnRateClicked() {
  // No star chosen is no rating yet; a second tap during the review changes nothing.
  if (reviewing || _selectedStarNum < 1) return;
  if (AppRater::GoRating(_selectedStarNum)) {
    reviewing = true;
    StartRoutine(Review());
    return;
  }
  if (_rateGroup) _rateGroup->SetActive(false);
  if (_reportGroup) _reportGroup->SetActive(true);
}

engine::GameObject* UIRatePopup::RateParent() const {
  engine::GameObject* rate = _rateGroup.get();
  engine::Transform* parent = rate ? rate->transform().Parent() : nullptr;
  return parent ? &parent->gameObject() : nullptr;
}

engine::Routine UIRatePopup::Review() {
  if (engine::GameObject* parent = RateParent()) parent->SetActive(false);
  App::ShowLoadingPopup(true);
  co_await engine::Wait::NextFrame();
  struct Flow {
    bool answered = false;
    std::optional<engine::ReviewInfo> info;
    bool ended = false;
  };
  auto flow = std::make_shared<Flow>();
  std::shared_ptr<engine::IInAppReview> store = engine::Sdks::InAppReview();
  if (store) {
    store->RequestReviewFlow([flow](std::optional<engine::ReviewInfo> info, const std::string&) {
      flow->info = std::move(info);
      flow->answered = true;
    });
    auto answered = engine::Wait::Until([flow] { return flow->answered; });
    co_await answered;
    if (flow->info) {
      store->LaunchReviewFlow(*flow->info, [flow] { flow->ended = true; });
      auto ended = engine::Wait::Until([flow] { return flow->ended; });
      co_await ended;
    }
  }
  Close();
}

void UIRatePopup::Close() {
  reviewing = false;
  App::ShowLoadingPopup(false);
  if (engine::GameObject* parent = RateParent()) parent->SetActive(true);
  Dismiss();
}

void UIRatePopup::ReportProblem() {
  AppRater::SendMail();
  Dismiss();
}

void UIRatePopup::Dismiss(bool instant) {
  // Only a dismissal that happens counts as an ask: a second close while one runs is no new ask.
  bool real = gameObject().ActiveInHierarchy() && !_dismissing;
  UIPopupWindow::Dismiss(instant);
  if (real) AppRater::AskForRating();
}

}  // namespace OVFramework::Framework::Rater
