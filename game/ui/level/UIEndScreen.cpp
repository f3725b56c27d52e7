/*
 * Fills the result rows from the GameManager, plays them in as one tween sequence and then leads
 * the player out. A leave button stores its action and starts the chain: Continue starts a routine
 * that waits and calls RunStep, and each step calls Continue again, directly or from the callback
 * of the popup or ad it opened, until the last one runs the stored action. Show resets the chain
 * state, and _doubleRewarded ties the video callback to the total that the sequence writes.
 */
#include "game/ui/level/UIEndScreen.h"

#include <exception>

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/tween/Tweens.h"
#include "game/core/App.h"
#include "game/core/BigNumberFormatter.h"
#include "game/gameplay/TopBarLock.h"
#include "game/gameplay/level/GameManager.h"
#include "game/model/DailyBonus.h"
#include "game/model/Offers.h"
#include "game/model/ProfileData.h"
#include "game/model/TalenetManager.h"
#include "game/model/TalentData.h"
#include "game/services/Ads/Ads.h"
#include "game/services/Rater/AppRater.h"
#include "game/ui/level/HudTexts.h"
#include "game/ui/level/UIHUD.h"

using OVFramework::Framework::App;
using OVFramework::Framework::UI::UIPopupWindow;
using OVFramework::Framework::UI::UIScreenType;
namespace Ads = OVFramework::Services::Ads;

namespace {
std::string Big(int value) { return OVFramework::Utilities::BigNumberFormatter::Shared().Format(value); }
void SetText(engine::Text* t, const std::string& s) {
  if (t) t->SetText(s);
}
}  // namespace

void UIEndScreen::Show(std::function<void()> continueAction, std::function<void()> retry,
                       std::function<void()> upgrade) {
  UIWindow::Show();
  gameObject().SetActive(true);
  if (engine::GameObject* p = _panel.get()) p->SetActive(true);
  _onContinue = std::move(continueAction);
  _onRetry = std::move(retry);
  _onUpgrade = std::move(upgrade);
  _actionIndex = -1;
  chainRunning = false;
  if (engine::GameObject* b = _buttons.get()) b->SetActive(false);
  // Must come before FadeIn, which reads the _talentEnabled set here to build its sequence.
  FillRows();
  FadeIn();
}

void UIEndScreen::FillRows() {
  GameManager* gm = GameManager::Instance();
  // Without a GameManager the level counts as lost and the rows read zero.
  bool won = gm && gm->GetGameSubState() == GameSubState::GAMECOMPLETED;
  for (auto& o : _succeedObjs)
    if (engine::GameObject* go = o.get()) go->SetActive(won);
  for (auto& o : _failedObjs)
    if (engine::GameObject* go = o.get()) go->SetActive(!won);
  int killed = gm ? gm->Killed() : 0, headshots = gm ? gm->Headshot() : 0;
  SetText(_killedCountText.get(), engine::Format(HudTexts::Get(_numberString), killed));
  SetText(_killedRewardText.get(), Big(gm ? gm->KillReward() : 0));
  SetText(_headshotCountText.get(), engine::Format(HudTexts::Get(_numberString), headshots));
  SetText(_headshotRewardText.get(), Big(gm ? gm->HeadshotReward() : 0));
  SetText(_timeLeftText.get(), UIHUD::FormatTime(gm ? gm->TimeLeft() : 0));
  SetText(_timeLeftReward.get(), Big(gm ? gm->TimeLeftReward() : 0));
  SetText(_pickedCoinText.get(), engine::Format(_pickedString, gm ? gm->PickedCoinCount() : 0));
  SetText(_pickedCoinReward.get(), Big(gm ? gm->PickedCoinReward() : 0));
  TalenetManager* talents = App::Talents();
  TalentData* more = talents ? talents->GetTalent(TalentType::MoreCoin) : nullptr;
  _talentEnabled = more && more->Owned();
  if (_talentEnabled) {
    if (engine::Image* icon = _talentIcon.get()) icon->SetSprite(more->Icon());
    SetText(_talentVal.get(), more->GetCurrentLevelVal());
    SetText(_talentRewardVal.get(), engine::Format(_talentRewardFormat, gm ? gm->TalentReward() : 0));
  }
  // The bonus is left out here and added when its text lands: a reward of 500 with a bonus of 50
  // shows 500, then 550.
  SetTotal(gm ? gm->Reward() : 0);
}

void UIEndScreen::SetTotal(int value) { SetText(_totalReward.get(), Big(value)); }

void UIEndScreen::FadeIn() {
  if (fade) fade->Kill(false);
  // Appended steps run in turn, so four groups take 2 s to fade in; empty handles add no step.
  auto seq = engine::Tweens::NewSequence();
  for (auto& g : _tweens)
    if (engine::CanvasGroup* group = g.get())
      if (auto t = engine::Tweens::Fade(*group, 1, 0.5f))
        seq->Append(t->SetEase(engine::Ease::InOutBounce).shared_from_this());
  engine::CanvasGroup* talent = _talentGroup.get();
  if (_talentEnabled && talent) {
    seq->AppendCallback([talent] {
      talent->gameObject().SetActive(true);
      talent->SetAlpha(0);
    });
    if (auto t = engine::Tweens::Fade(*talent, 1, 0.5f)) seq->Append(t);
    engine::Text* bonus = _talentRewardVal.get();
    engine::Text* total = _totalReward.get();
    if (bonus && total) {
      seq->AppendCallback([bonus] { bonus->gameObject().SetActive(true); });
      seq->Append(engine::Tweens::Move(bonus->transform(), total->transform().Position(), 0.5f)
                      ->SetEase(engine::Ease::InOutSine)
                      .shared_from_this());
    }
    engine::Ref<UIEndScreen> self = this;
    seq->AppendCallback([self, bonus] {
      if (bonus) bonus->gameObject().SetActive(false);
      GameManager* gm = GameManager::Instance();
      // Update drives the double button apart from this sequence, so a video may already have set
      // the doubled total; the check keeps this callback from overwriting it.
      if (UIEndScreen* s = self.get(); s && !s->_doubleRewarded && gm)
        s->SetTotal(gm->Reward() + gm->TalentReward());
    });
  } else if (talent) {
    talent->gameObject().SetActive(false);
  }
  engine::Ref<engine::GameObject> buttons = _buttons.get();
  // Added with or without the bonus, so the buttons and the top bar are released only when the
  // whole sequence is over.
  seq->AppendCallback([buttons] {
    if (engine::GameObject* b = buttons.get()) b->SetActive(true);
    TopBarLock::SetLocked(false);
  });
  seq->SetLink(&gameObject());
  fade = seq;
}

void UIEndScreen::Update() {
  engine::GameObject* button = _btnDouble.get();
  if (!button) return;
  if (_doubleRewarded || videoPending || chainRunning) {
    if (button->ActiveSelf()) button->SetActive(false);
    return;
  }
  Ads::Ads* ads = App::Ads();
  // A level that paid nothing has nothing to double: no video for it.
  GameManager* gm = GameManager::Instance();
  bool can = ads && ads->CanShowIncentivizedVideo() && gm && gm->Reward() > 0;
  if (button->ActiveSelf() != can) button->SetActive(can);
}

void UIEndScreen::OnDoubleClicked() {
  if (_doubleRewarded || videoPending || chainRunning) return;
  Ads::Ads* ads = App::Ads();
  if (engine::GameObject* b = _btnDouble.get()) b->SetActive(false);
  if (!ads) return;
  // Set before the call: if the callback ran inside it and the flag were set afterwards, nothing
  // would clear it and the button would stay hidden.
  videoPending = true;
  engine::Ref<UIEndScreen> self = this;
  // The development ads complete at once, inside this call.
  ads->ShowIncentivizedVideo(Ads::VideoLocation::LevelEnd, [self](bool completed) {
    UIEndScreen* s = self.get();
    if (!s) return;
    s->videoPending = false;
    // After an unfinished video the cleared videoPending lets Update offer the button again.
    if (!completed || s->_doubleRewarded) return;
    s->_doubleRewarded = true;
    if (Ads::Ads* a = App::Ads()) a->SkipInterstitial(30);
    if (GameManager* gm = GameManager::Instance()) {
      if (App::IsVaild())
        if (ProfileData* user = App::User()) user->ApplyReward(gm->Reward());
      // Only the level reward is doubled: 500 with a bonus of 50 shows 1050, and the profile is
      // given one further 500.
      s->SetTotal(2 * gm->Reward() + gm->TalentReward());
    }
  });
}

void UIEndScreen::OnContinue() { Leave(_onContinue); }
void UIEndScreen::OnRetry() { Leave(_onRetry); }

void UIEndScreen::OnBack() {
  // The manager is looked up when the chain reaches this action, not at the tap.
  Leave([] {
    if (GameManager* gm = GameManager::Instance()) gm->LoadHomeScreen();
  });
}

void UIEndScreen::OnUpgrade() {
  if (chainRunning) return;
  // The upgrade action runs at once, without the chain, yet the flag still blocks later leave
  // taps.
  chainRunning = true;
  if (_onUpgrade) _onUpgrade();
}

void UIEndScreen::Leave(std::function<void()> action) {
  if (chainRunning) return;
  chainRunning = true;
  _actionClosed = std::move(action);
  Continue(0.1f);
}

void UIEndScreen::Continue(float wait) { StartRoutine(Chain(wait)); }

engine::Routine UIEndScreen::Chain(float wait) {
  // Taken before the wait, so each Continue claims the next step; from -1 the first one runs step
  // 0. A step must therefore call Continue just once, or two steps would run side by side.
  int index = ++_actionIndex;
  co_await engine::Wait::Seconds(wait);
  RunStep(index);
}

void UIEndScreen::NoticeClosed(int nextScreen) {
  // A cancelled notice resumes the chain; otherwise the menu screen opens and the chain stops
  // here, with _actionClosed not called.
  if (UIUnlockedPopup::Cancelled)
    Continue(0.5f);
  else
    App::GoToMenu(static_cast<UIScreenType>(nextScreen));
}

void UIEndScreen::RunStep(int index) {
  engine::Ref<UIEndScreen> self = this;
  auto after = [self](float w) {
    return [self, w](UIPopupWindow*) {
      if (UIEndScreen* s = self.get()) s->Continue(w);
    };
  };
  switch (index) {
    case 0: {
      auto* daily = App::DailyBonus();
      TalenetManager* talents = App::Talents();
      UIUnlockedPopup* notice = _unlockedPopup.get();
      auto noticeClosed = [self](UIScreenType screen) {
        return [self, screen](UIPopupWindow*) {
          if (UIEndScreen* s = self.get()) s->NoticeClosed(static_cast<int>(screen));
        };
      };
      // One notice per chain at most, daily bonus first. If both are due, the talents one stays
      // unmarked and can come up in a later chain.
      if (notice && daily && daily->Enabled() && !daily->UnlockedNotified()) {
        daily->SetUnlockedNotified(true);
        notice->Show("prop_main_daily", noticeClosed(UIScreenType::DailyBonus));
      } else if (notice && talents && talents->Unlocked() && !talents->UnlockedNotified()) {
        talents->SetUnlockedNotified(true);
        notice->Show("prop_main_talents", noticeClosed(UIScreenType::Skills));
      } else {
        Continue(0.1f);
      }
      return;
    }
    case 1: {
      // Hidden only from this step on, so an unlock notice still has the results behind it.
      if (engine::GameObject* p = _panel.get()) p->SetActive(false);
      auto* offers = App::Offers();
      auto* gift = _videoBonusPopup.get();
      std::optional<OVFramework::Framework::Store::Offer::VideoGift> ready =
          gift && offers ? offers->VideoBonus().GetGift() : std::nullopt;
      if (ready)
        gift->Show(ready, after(0.5f));
      else
        Continue(0.1f);
      return;
    }
    case 2: {
      UIPopupWindow* rater = _raterPopup.get();
      if (rater && OVFramework::Framework::Rater::AppRater::CanAskForRating() && App::CurrentLevel() >= 5)
        rater->Show(after(0.5f));
      else
        Continue(0.1f);
      return;
    }
    case 3: {
      Ads::Ads* ads = App::Ads();
      bool shown = false;
      try {
        shown = ads && ads->TryShowInterstitial(Ads::IntersitialLocation::GameEnd, [self] {
          // The callback may run after TryShowInterstitial has returned, beyond the outer catch,
          // so it has its own. Either failure goes to the map instead of leaving a stalled chain.
          try {
            if (UIEndScreen* s = self.get()) s->Continue(0.1f);
          } catch (const std::exception& e) {
            engine::Log::Error("End screen: {}", e.what());
            App::GoToMenu(UIScreenType::Map);
          }
        });
      } catch (const std::exception& e) {
        engine::Log::Error("End screen: {}", e.what());
        App::GoToMenu(UIScreenType::Map);
        return;
      }
      // With no ad shown, the chain is moved on here instead of by the callback.
      if (!shown) Continue(0.1f);
      return;
    }
    default:
      // Emptied before the call, so the action cannot run a second time.
      if (auto action = std::exchange(_actionClosed, nullptr)) action();
      return;
  }
}

void UIEndScreen::OnDestroy() {
  // The sequence's callbacks hold plain pointers to the talent group and the bonus text, so it
  // must not outlive the window.
  if (fade) fade->Kill(false);
}
