/*
 * Presents the daily bonus in three places: a row of day cards, the screen that collects the
 * prize, and a pin that leads to that screen. They read their state from the shared bonus model
 * when they redraw. While a prize is still ahead, the current card and the pin each run a
 * countdown that rewrites its text, then asks the model to check again and redraws once a prize
 * can be had. Collecting goes through the screen, which shows the thanks popup and redraws its
 * cards.
 */
#include "game/ui/menu/UIDailyBonus.h"

#include "engine/scene/GameObject.h"
#include "game/core/App.h"
#include "game/core/AppDateTime.h"
#include "game/core/BigNumberFormatter.h"
#include "game/core/TimeSpanExtensions.h"
#include "game/model/DailyBonus.h"
#include "game/model/ProfileData.h"
#include "game/model/WeaponData.h"
#include "game/services/Ads/Ads.h"
#include "game/ui/menu/MenuTexts.h"
#include "game/ui/menu/UIControl.h"

using OVFramework::Core::AppDateTime;
using OVFramework::Framework::App;
namespace Daily = OVFramework::Framework::Daily;

namespace {
// Null while the app is not up, so callers test the result before using it.
Daily::DailyBonus* Bonus() { return App::IsVaild() ? App::DailyBonus() : nullptr; }
void SetActive(const engine::Ref<engine::GameObject>& g, bool v) {
  if (g) g->SetActive(v);
}
std::string Remaining(Daily::DailyBonus& bonus) {
  return OVFramework::Utilities::TimeSpanExtensions::FormatTimeSpan2(bonus.NextPrizeDate() -
                                                                     AppDateTime::UtcNow());
}
// The exact moment counts as arrived, since zero ticks left passes the test.
bool Arrived(Daily::DailyBonus& bonus) {
  return (bonus.NextPrizeDate() - AppDateTime::UtcNow()).Ticks() <= 0;
}
}  // namespace

// Card.

void UIDailyBonusCard::Set(int day, const Daily::DailyBonusItem* item, CardState state) {
  _day = day;
  _item = item;
  _state = state;
  gameObject().SetActive(true);  // a card hidden once for lack of a prize shows again when it has one
  Redraw();
}

void UIDailyBonusCard::Redraw() {
  // A redraw may start a new countdown, so the former one is stopped first; otherwise two would
  // write the same title.
  StopRoutine(countdown);
  SetActive(_receivedObject, _state == CardState::Collected);
  Daily::DailyBonus* bonus = Bonus();
  if (_state == CardState::Collect && bonus) {
    if (Arrived(*bonus)) {
      SetActive(_currentObject, true);
      if (_txtTitle) _txtTitle->SetText(MenuTexts::Format(_titleString, _day));
      if (_button) _button->SetInteractable(true);
    } else {
      // The day is current but its time has not come: the button stays visible yet cannot be
      // pressed, and the title counts down until the routine redraws the card.
      SetActive(_currentObject, false);
      if (_txtTitle) _txtTitle->SetText(MenuTexts::Format("prop_main_daily_next", Remaining(*bonus)));
      if (_button) _button->SetInteractable(false);
      countdown = StartRoutine(Countdown());
    }
  } else {
    SetActive(_currentObject, false);
    if (_txtTitle) _txtTitle->SetText(MenuTexts::Format(_titleString, _day));
    if (_button) _button->SetInteractable(false);
  }
  // Only the day that can be collected offers the button; the others show what they will give.
  if (_button) _button->gameObject().SetActive(_state == CardState::Collect);
  // Without a prize to describe, the icon and the amount text keep what they had.
  if (!_item || _item->Item().empty()) return;
  const auto& rows = _item->Item();
  // A weapon given alone is shown by its thumbnail and title, with no amount. In a day of several
  // rows it goes through PrizeText like the rest.
  if (auto* weapon = rows.size() == 1 ? dynamic_cast<WeaponData*>(rows[0].Item()) : nullptr) {
    if (_iconSprite) _iconSprite->SetSprite(weapon->Thumbnail());
    if (_txtAmountOrName) _txtAmountOrName->SetText(weapon->Title());
    return;
  }
  // One generated card layout serves every week, so the prize itself says what it is (the weapon
  // day's coins too, once every listed weapon is owned).
  if (_iconSprite && rows.size() == 1 && rows[0].Item() && rows[0].Item()->Icon())
    _iconSprite->SetSprite(rows[0].Item()->Icon());
  if (_txtAmountOrName) _txtAmountOrName->SetText(PrizeText(*_item));
}

// Joins the rows with a plus sign. The soft currency is written as a bare amount and other items
// as title and amount, so 50 coins and 2 of an item titled Key read "50 + Key ×2". Without a
// profile the coins cannot be recognised and get their title too. Rows without an item are
// skipped.
std::string UIDailyBonusCard::PrizeText(const Daily::DailyBonusItem& item) {
  ProfileData* user = App::IsVaild() ? App::User() : nullptr;
  const OVFramework::Framework::Data::ItemData* coins = user ? user->SoftCurrencyData() : nullptr;
  std::string text;
  for (const auto& row : item.Item()) {
    if (!row.Item()) continue;
    if (!text.empty()) text += " + ";
    std::string amount = OVFramework::Utilities::BigNumberFormatter::Shared().Format(row.Amount());
    text += row.Item() == coins ? amount : row.Item()->Title() + " ×" + amount;
  }
  return text;
}

// Rewrites the title once a second while the date is ahead. After that it asks the model to check
// and, if no prize is available yet, tries again about a second later. It ends when the model is
// gone or the card has been redrawn.
engine::Routine UIDailyBonusCard::Countdown() {
  for (;;) {
    Daily::DailyBonus* bonus = Bonus();
    if (!bonus) co_return;
    if (!Arrived(*bonus)) {
      if (_txtTitle) _txtTitle->SetText(MenuTexts::Format("prop_main_daily_next", Remaining(*bonus)));
      co_await engine::Wait::Seconds(1);
      continue;
    }
    // The model gives the prize only once now is strictly past the date: a frame's wait keeps a
    // redraw that still finds no prize from coming straight back here.
    co_await engine::Wait::NextFrame();
    bonus->SetCheckPending(true);
    bonus->CheckDailyEntrance();
    if (bonus->CanGetPrize()) {
      Redraw();
      co_return;
    }
    co_await engine::Wait::Seconds(1);
  }
}

// Screen.

void UIDailyBonus::OnEnable() { Redraw(); }

void UIDailyBonus::Redraw() {
  Daily::DailyBonus* bonus = Bonus();
  if (!bonus) return;
  // The model's day is compared with zero-based card positions, while the cards are given n + 1 to
  // display. With a current day of 2, cards 0 and 1 are collected, card 2 can be collected, card 3
  // is next and the others are later.
  int d = bonus->CurrentDay();
  const auto& days = bonus->CurrentBonusSequence();
  for (std::size_t i = 0; i < _cards.size(); ++i) {
    UIDailyBonusCard* card = _cards[i].get();
    if (!card) continue;
    int n = static_cast<int>(i);
    auto state = n < d        ? UIDailyBonusCard::CardState::Collected
                 : n == d     ? UIDailyBonusCard::CardState::Collect
                 : n == d + 1 ? UIDailyBonusCard::CardState::Next
                              : UIDailyBonusCard::CardState::Later;
    // Cards past the end of the sequence show the weapon day's prize, and are hidden when there is
    // none.
    if (i < days.size())
      card->Set(n + 1, &days[i], state);
    else if (const auto* weaponDay = bonus->WeaponDayPrize())
      card->Set(n + 1, weaponDay, state);
    else
      card->gameObject().SetActive(false);
  }
}

void UIDailyBonus::OnCollect() {
  Daily::DailyBonus* bonus = Bonus();
  if (!bonus) return;
  auto prize = bonus->CollectBonus();
  // No prize came out of the model, so neither the popup nor the ad that follows it may appear.
  if (!prize) return;
  // The popup is handed a raw pointer, so the prize is held in a member rather than a local that
  // would die when this method returns.
  lastPrize = std::move(prize);
  UIBuyItemThanks* thanks = _buyItemThanks.get();
  if (!thanks)
    if (auto* control = OVFramework::Framework::UI::UIControl::Instance())
      thanks = control->GetPopup<UIBuyItemThanks>();
  if (thanks) {
    // The subscription drops itself on the first dismissal. The same popup can serve other thanks,
    // and closing it after those must not ask for the daily bonus ad.
    thanksClosed = thanks->OnDismissed.Subscribe([this](auto*) {
      thanksClosed.Reset();
      if (App::IsVaild() && App::Ads())
        App::Ads()->TryShowInterstitial(OVFramework::Services::Ads::IntersitialLocation::DailyBonus);
    });
    thanks->Show(lastPrize.get());
  }
  // Runs whether or not a popup was found, so the cards follow the model after the collection.
  Redraw();
}

// Pin.

bool UIDailyPin::Enabled() {
  Daily::DailyBonus* bonus = Bonus();
  return bonus && bonus->Enabled();
}

void UIDailyPin::OnEnable() {
  // Following the model ends in OnDisable, so the redraw below catches up with what changed while
  // the pin was off.
  if (Daily::DailyBonus* bonus = Bonus()) willGive = bonus->WillGivePrize.Subscribe([this] { Redraw(); });
  Redraw();
}

void UIDailyPin::OnDisable() {
  willGive.Reset();
  // Disabling ends the countdown as well; the redraw in OnEnable starts a new one if the prize is
  // still ahead.
  StopRoutine(countdown);
}

// The pin has three looks: locked when the bonus is missing or not enabled, prize arrived, or a
// running timer. The button works in the last two, so the screen can be opened before the prize is
// due.
void UIDailyPin::Redraw() {
  StopRoutine(countdown);
  Daily::DailyBonus* bonus = Bonus();
  if (bonus && Enabled()) {
    SetActive(_lockedObject, false);
    if (_button) _button->SetInteractable(true);
    bool ready = bonus->CanGetPrize();
    SetActive(_prizeArrivedObject, ready);
    SetActive(_timeObject, !ready);
    if (!ready) countdown = StartRoutine(Countdown());
  } else {
    if (_button) _button->SetInteractable(false);
    SetActive(_lockedObject, true);
    SetActive(_prizeArrivedObject, false);
    SetActive(_timeObject, false);
  }
}

// Works like the card's countdown but writes to the pin's own timer text, and its redraw swaps the
// timer for the prize mark.
engine::Routine UIDailyPin::Countdown() {
  for (;;) {
    Daily::DailyBonus* bonus = Bonus();
    if (!bonus) co_return;
    if (!Arrived(*bonus)) {
      if (_remianTimer) _remianTimer->SetText(MenuTexts::Format(_timerString, Remaining(*bonus)));
      co_await engine::Wait::Seconds(1);
      continue;
    }
    co_await engine::Wait::NextFrame();
    bonus->SetCheckPending(true);
    bonus->CheckDailyEntrance();
    if (bonus->CanGetPrize()) {
      Redraw();
      co_return;
    }
    co_await engine::Wait::Seconds(1);
  }
}

void UIDailyPin::OnClicked() {
  // Asked again at the click, because the bonus may have changed since the last redraw.
  if (!Enabled()) return;
  if (auto* control = OVFramework::Framework::UI::UIControl::Instance())
    control->ShowScreen(OVFramework::Framework::UI::UIScreenType::DailyBonus);
}
