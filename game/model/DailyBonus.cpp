/*
 * Runs the daily prize cycle on UTC dates. Loading the menu triggers the entrance check, which
 * resets a broken streak, marks the prize collectable and raises WillGivePrize. Collecting then
 * applies the prize, advances the day and week, schedules the next date, saves and raises
 * CollectedBonus. Returning from a pause only marks a check as pending, so it takes effect at the
 * next menu load.
 */
#include "game/model/DailyBonus.h"

#include <algorithm>

#include "game/core/AppDateTime.h"
#include "game/core/SaveUtils.h"
#include "game/model/ModelApp.h"
#include "game/model/ModelServices.h"
#include "game/model/ProfileData.h"
#include "game/model/SaveRead.h"
#include "game/model/WeaponData.h"

namespace OVFramework::Framework::Daily {

namespace {
const std::vector<DailyBonusItem> kNoDays;
}

Core::DateTime DailyBonus::CurrentDateTimeDay() {
  Core::DateTime now = Core::AppDateTime::UtcNow();
  return Core::DateTime(now.Date().Ticks(), Core::DateTimeKind::Utc);
}

bool DailyBonus::Enabled() const { return ModelApp::CurrentLevel() > 4; }

// The flag starts out true, so the first session has to be excluded separately.
bool DailyBonus::CanGetPrize() const { return _canGetPrize && !ModelApp::FirstSession(); }

void DailyBonus::SetNextPrizeDate(const Core::DateTime& value) {
  _nextPrizeDate = Core::DateTime(value.Ticks(), Core::DateTimeKind::Utc);
  _nextPrizeExpireDate = _nextPrizeDate.AddDays(1);
}

void DailyBonus::SetCurrentWeek(int value) {
  // With no weeks the inner max turns the upper bound from -1 into 0, since clamp needs a bound
  // not below the lower one.
  _currentWeek = std::clamp(value, 0, std::max(0, WeekCount() - 1));
}

const std::vector<DailyBonusItem>& DailyBonus::CurrentBonusSequence() {
  if (WeekCount() == 0) return kNoDays;
  // The stored week is clamped again before it is used as an index.
  if (_currentWeek >= WeekCount() || _currentWeek < 0) SetCurrentWeek(_currentWeek);
  return _sequences[static_cast<std::size_t>(_currentWeek)].Sequence();
}

void DailyBonus::SetCurrentDay(int value) {
  // A negative day would index before the week's list.
  _currentDay = std::max(0, value);
  // A day equal to the list's size is valid: it is the weapon day. With 6 listed days, 0 to 5 are
  // listed, 6 is the weapon day, and 7 wraps to day 0 of the next week.
  if (_currentDay > static_cast<int>(CurrentBonusSequence().size())) {
    _currentDay = 0;
    SetCurrentWeek(_currentWeek + 1);
  }
}

const DailyBonusItem* DailyBonus::CurrentWeaponPrize() {
  for (auto* weapon : _weaponSequences) {
    if (!weapon || weapon->Amount() != 0) continue;
    // The result points into this member, so the next call that finds an unowned weapon overwrites
    // it.
    _currentWeaponPrize.emplace(weapon);
    return &*_currentWeaponPrize;
  }
  return _currentWeaponPrize ? &*_currentWeaponPrize : nullptr;
}

const DailyBonusItem* DailyBonus::WeaponDayPrize() {
  const DailyBonusItem* weaponDay = CurrentWeaponPrize();
  WeaponData* weapon = nullptr;
  if (weaponDay && !weaponDay->Item().empty())
    weapon = dynamic_cast<WeaponData*>(weaponDay->Item()[0].Item());
  if (weapon && !weapon->Owned()) return weaponDay;
  // An owned weapon grants nothing: its price in coins stands in. Without a remembered prize the last
  // listed weapon sets the value.
  if (!weapon)
    for (auto it = _weaponSequences.rbegin(); it != _weaponSequences.rend() && !weapon; ++it) weapon = *it;
  ProfileData* user = ModelApp::User();
  auto* coins = user ? user->SoftCurrencyData() : nullptr;
  int value = weapon ? weapon->SoftCurrencyCost().value_or(0) : 0;
  if (!coins || value <= 0) return nullptr;
  // The price becomes the row's amount: a weapon costing 500 yields one row of 500 coins.
  coinsInsteadOfWeapon.emplace(std::vector<Store::PackItem>{Store::PackItem(coins, value)});
  return &*coinsInsteadOfWeapon;
}

void DailyBonus::Start() {
  _checkPending = true;
  menuLoaded = ModelApp::MenuLoaded().Subscribe([this] { CheckDailyEntrance(); });
}

void DailyBonus::OnApplicationPause(bool paused) {
  if (!paused) _checkPending = true;
}

void DailyBonus::CheckDailyEntrance() {
  if (!_checkPending || !Enabled()) return;
  Core::DateTime now = Core::AppDateTime::UtcNow();
  // After collecting on the 10th, the next prize opens at 00:00 on the 11th and expires at 00:00
  // on the 12th. A visit at 15:00 on the 12th lands here and restarts at day 0. The new date is
  // that day's midnight, already past, so the next test makes the prize collectable in the same
  // call.
  if (now > _nextPrizeExpireDate) {
    SetNextPrizeDate(CurrentDateTimeDay());
    _currentDay = 0;
    _canGetPrize = false;
    ModelApp::SaveGame();
  }
  if (now > _nextPrizeDate) {
    _canGetPrize = true;
    ModelApp::SaveGame();
    WillGivePrize();
  }
  _checkPending = false;
}

std::unique_ptr<DailyBonusPrize> DailyBonus::CollectBonus() {
  if (!_canGetPrize) return nullptr;
  const auto& days = CurrentBonusSequence();
  int length = static_cast<int>(days.size());
  std::unique_ptr<DailyBonusPrize> prize;
  if (_currentDay < length) {
    prize = std::make_unique<DailyBonusPrize>(days[static_cast<std::size_t>(_currentDay)].Item());
  } else if (_currentDay == length) {
    if (const auto* weaponDay = WeaponDayPrize())
      prize = std::make_unique<DailyBonusPrize>(weaponDay->Item());
  }
  if (prize) prize->BuyApply(1);
  // This must follow the grant, because it may switch the week that the day list above belongs to.
  // The prize already holds its own rows.
  SetCurrentDay(_currentDay + 1);
  _canGetPrize = false;
  SetNextPrizeDate(CurrentDateTimeDay().AddDays(1));
  ModelApp::SaveGame();
  CollectedBonus();
  ModelServices::LogEvent("DailyBonus", {{"Day", static_cast<long long>(_currentDay)},
                                         {"Week", static_cast<long long>(_currentWeek)}});
  return prize;
}

std::unique_ptr<Core::SaveValue> DailyBonus::Save(Core::SaveDocument&) {
  auto object = std::make_unique<Core::SaveObject>();
  object->Set(SaveTag::CurrentDay, _currentDay);
  object->Set(SaveTag::CurrentWeek, _currentWeek);
  // A date that was never set is left out, and loading then keeps the current one.
  if (_nextPrizeDate.Ticks() > 0)
    object->Set(SaveTag::NextPrizeDay, Core::SaveUtils::SaveDateTime(_nextPrizeDate));
  object->Set(SaveTag::CanGetPrize, _canGetPrize);
  object->Set(SaveTag::UnlockedNotified, _unlockedNotified);
  return object;
}

void DailyBonus::Load(const Core::SaveValue* value, Core::SaveDocument&) {
  auto* object = dynamic_cast<const Core::SaveObject*>(value);
  if (!object) {
    SaveRead::WarnNotObject(value, "DailyBonus");
    return;
  }
  // The week is restored before the day because the day is checked against that week's length and
  // may roll over into the next one.
  if (auto week = SaveRead::Int(*object, SaveTag::CurrentWeek, "DailyBonus")) SetCurrentWeek(*week);
  if (auto day = SaveRead::Int(*object, SaveTag::CurrentDay, "DailyBonus")) SetCurrentDay(*day);
  if (auto can = SaveRead::Bool(*object, SaveTag::CanGetPrize, "DailyBonus")) _canGetPrize = *can;
  // Going through the setter also rebuilds the expiry date, which is not saved.
  if (object->Has(SaveTag::NextPrizeDay))
    SetNextPrizeDate(
        Core::SaveUtils::LoadDateTime((*object)[SaveTag::NextPrizeDay], Core::DateTime::MinValue()));
  if (auto notified = SaveRead::Bool(*object, SaveTag::UnlockedNotified, "DailyBonus"))
    _unlockedNotified = *notified;
}

}  // namespace OVFramework::Framework::Daily
