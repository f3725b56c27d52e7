// The daily bonus on its UTC-day schedule.
#include "ModelTestSupport.h"
#include "game/core/SaveUtils.h"
#include "game/model/PowerupData.h"

namespace modeltest {
namespace {

using Daily::DailyBonus;

// Puts the model at 09:00 UTC on 10 March 2024 with the bonus enabled and a first check still
// pending. A test then moves the clock, calls Check and collects, in that order, because a new
// date has no effect until a check is made.
class DailyBonusTest : public ::testing::Test {
 protected:
  DailyBonusTest() : clock(Utc(2024, 3, 10, 9, 0, 0)) {
    // The world's destructor takes this registration back, so a test does not have to.
    ModelServices::SetAnalytics(&analytics);
    // Level 5 is the lowest that enables the bonus; the first test shows that level 4 keeps it
    // locked.
    run.app.currentLevel = 5;
    run.world.Frame();  // Start: a check is pending and menu loads are followed
    daily = run.Manager<DailyBonus>();
  }
  // A resume, then the check a menu load makes.
  void Check() {
    daily->OnApplicationPause(false);
    // The first parentheses fetch the event and the second raise it.
    ModelApp::MenuLoaded()();
  }
  int Coins() { return run.User().SoftCurrency(); }

  // Declared before the world, and so built before it, so that the fixed time already applies when
  // the managers are created.
  TestClock clock;
  ModelWorld run;
  FakeAnalytics analytics;
  DailyBonus* daily = nullptr;
};

TEST_F(DailyBonusTest, LockedBelowTheGateAndFirstCheckMakesDayZeroCollectable) {
  run.app.currentLevel = 4;
  EXPECT_FALSE(daily->Enabled());
  Check();
  EXPECT_TRUE(daily->CheckPending());  // stays pending until enabled
  // Zero ticks stand for no date yet: a check made below the gate must not start the schedule.
  EXPECT_EQ(daily->NextPrizeDate().Ticks(), 0);
  run.app.currentLevel = 5;
  int given = 0;
  auto sub = daily->WillGivePrize.Subscribe([&] { ++given; });
  // No new resume is needed, because the check left pending below the gate is made at this menu
  // load.
  ModelApp::MenuLoaded()();
  EXPECT_FALSE(daily->CheckPending());
  // The window is a whole UTC day, not 24 hours from the check. A check at 09:00 on the 10th gives
  // midnight of the 10th as the start and midnight of the 11th as the end.
  EXPECT_EQ(daily->NextPrizeDate(), Utc(2024, 3, 10));
  EXPECT_EQ(daily->NextPrizeExpireDate(), Utc(2024, 3, 11));
  EXPECT_TRUE(daily->CanGetPrize());
  EXPECT_EQ(given, 1);
}

TEST_F(DailyBonusTest, OnePrizePerUtcDayAcrossMidnight) {
  Check();
  int before = Coins();
  auto prize = daily->CollectBonus();
  ASSERT_NE(prize, nullptr);
  EXPECT_EQ(Coins(), before + 100);  // week 0, day 0
  EXPECT_EQ(daily->CurrentDay(), 1);
  EXPECT_FALSE(daily->CanGetPrize());
  EXPECT_EQ(daily->CollectBonus(), nullptr);  // nothing more today, and nothing changes
  EXPECT_EQ(daily->CurrentDay(), 1);
  // Two collections were tried but one event was logged, so a refused collection reports nothing.
  ASSERT_EQ(analytics.events.size(), 1u);
  EXPECT_EQ(analytics.events[0].name, "DailyBonus");
  // The logged day is the one reached after collecting, so taking day 0 is reported as day 1.
  EXPECT_EQ(analytics.events[0].parameters.at("Day"), AnalyticsValue(1LL));
  EXPECT_EQ(analytics.events[0].parameters.at("Week"), AnalyticsValue(0LL));

  clock.Set(Utc(2024, 3, 10, 23, 59, 0));
  Check();
  EXPECT_FALSE(daily->CanGetPrize());
  // Only the date matters: about fifteen hours after the first prize, one second into the new day
  // is enough.
  clock.Set(Utc(2024, 3, 11, 0, 0, 1));
  Check();
  EXPECT_TRUE(daily->CanGetPrize());
  EXPECT_NE(daily->CollectBonus(), nullptr);
  EXPECT_EQ(daily->CurrentDay(), 2);
  // Collected at 23:59: due one minute later, at the next check.
  clock.Set(Utc(2024, 3, 11, 23, 59, 0));
  Check();
  EXPECT_FALSE(daily->CanGetPrize());
  clock.Set(Utc(2024, 3, 12, 0, 1, 0));
  EXPECT_FALSE(daily->CanGetPrize());  // not before a check
  Check();
  EXPECT_TRUE(daily->CanGetPrize());
}

TEST_F(DailyBonusTest, AMissedDayRestartsTheWeek) {
  Check();
  daily->CollectBonus();
  clock.Set(Utc(2024, 3, 11, 8, 0, 0));
  Check();
  daily->CollectBonus();
  EXPECT_EQ(daily->CurrentDay(), 2);
  // No check during the whole of 12 March.
  clock.Set(Utc(2024, 3, 13, 0, 0, 1));
  // The prize for day index 2 was due on 12 March and its window closed at midnight, one second
  // before this check. The week starts over, and its day 0 can be collected straight away.
  Check();
  EXPECT_EQ(daily->CurrentDay(), 0);
  EXPECT_EQ(daily->CurrentWeek(), 0);
  EXPECT_TRUE(daily->CanGetPrize());  // at once
  EXPECT_EQ(daily->NextPrizeDate(), Utc(2024, 3, 13));
}

TEST_F(DailyBonusTest, WeaponDayThenNextWeekAndTheLastWeekRepeats) {
  // This counts only the listed days. The weapon day is not among them and comes after them, at
  // the index equal to this count.
  auto days = static_cast<int>(daily->Sequences()[0].Sequence().size());  // 6
  auto* falcon = daily->WeaponSequences()[0];
  DateTime day = Utc(2024, 3, 10, 12, 0, 0);
  // Each pass collects on the next date at noon. Skipping a date would restart the week and the
  // weapon day would not be reached.
  for (int i = 0; i < days; ++i) {
    clock.Set(day);
    Check();
    ASSERT_NE(daily->CollectBonus(), nullptr) << i;
    day = day.AddDays(1);
  }
  EXPECT_EQ(daily->CurrentDay(), days);  // the weapon day
  EXPECT_EQ(analytics.events.back().parameters.at("Day"), AnalyticsValue(static_cast<long long>(days)));
  EXPECT_EQ(analytics.events.back().parameters.at("Week"), AnalyticsValue(0LL));
  clock.Set(day);
  Check();
  // Read before collecting, to show that the check alone does not hand over the weapon.
  EXPECT_FALSE(falcon->Owned());
  auto prize = daily->CollectBonus();
  ASSERT_NE(prize, nullptr);
  EXPECT_TRUE(falcon->Owned());
  EXPECT_EQ(daily->CurrentDay(), 0);
  EXPECT_EQ(daily->CurrentWeek(), 1);
  // The last week starts again after its weapon day; the weapon day gives the next unowned weapon.
  int days1 = static_cast<int>(daily->Sequences()[1].Sequence().size());
  // The bound is inclusive on purpose: the listed days take one pass each, and the extra pass
  // collects the weapon day.
  for (int i = 0; i <= days1; ++i) {
    day = day.AddDays(1);
    clock.Set(day);
    Check();
    daily->CollectBonus();
  }
  EXPECT_TRUE(daily->WeaponSequences()[1]->Owned());
  EXPECT_EQ(daily->CurrentWeek(), 1);
  EXPECT_EQ(daily->CurrentDay(), 0);
}

TEST_F(DailyBonusTest, WeaponDayWithEveryListedWeaponOwnedGrantsTheWeaponsPriceInCoins) {
  for (auto* w : daily->WeaponSequences()) w->SetAmount(1);
  // Loading a state jumps straight to the weapon day, index 6, instead of collecting for six
  // dates. The stored flag makes the prize collectable without a check.
  SaveObject state;
  state.Set("CurrentDay", 6);
  state.Set("CurrentWeek", 0);
  state.Set("CanGetPrize", true);
  SaveDocument doc;
  daily->Load(&state, doc);
  int before = Coins();
  auto* last = daily->WeaponSequences().back();
  auto prize = daily->CollectBonus();
  ASSERT_NE(prize, nullptr);
  ASSERT_EQ(prize->Items().size(), 1u);
  EXPECT_EQ(prize->Items()[0].Item(), run.User().SoftCurrencyData());
  // If the weapon had no price, -1 would make the expected sum lower than the starting coins, so
  // the comparison could not pass by accident.
  EXPECT_EQ(Coins(), before + last->SoftCurrencyCost().value_or(-1));
  EXPECT_GT(Coins(), before);
  EXPECT_EQ(daily->CurrentDay(), 0);
  EXPECT_EQ(daily->CurrentWeek(), 1);
}

TEST_F(DailyBonusTest, SecondWeaponDayAfterTheRememberedWeaponIsOwnedGrantsItsPrice) {
  // The weapon day's prize is built (the screen shows it), then every weapon gets owned elsewhere.
  auto* falcon = daily->WeaponSequences()[0];
  ASSERT_NE(daily->WeaponDayPrize(), nullptr);
  EXPECT_EQ(daily->WeaponDayPrize()->Item()[0].Item(), falcon);
  for (auto* w : daily->WeaponSequences()) w->SetAmount(1);
  // Asked for again, the prize is no longer the weapon shown before but coins, because every
  // listed weapon is owned by now. The amount is the price of the weapon that was shown first.
  const auto* shown = daily->WeaponDayPrize();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->Item()[0].Item(), run.User().SoftCurrencyData());
  EXPECT_EQ(shown->Item()[0].Amount(), falcon->SoftCurrencyCost().value_or(-1));
  SaveObject state;
  state.Set("CurrentDay", 6);
  state.Set("CanGetPrize", true);
  SaveDocument doc;
  daily->Load(&state, doc);
  int before = Coins();
  ASSERT_NE(daily->CollectBonus(), nullptr);
  EXPECT_EQ(Coins(), before + falcon->SoftCurrencyCost().value_or(-1));
  EXPECT_EQ(falcon->Amount(), 1);  // not a second copy
}

TEST_F(DailyBonusTest, LoadClampsWeekAndDay) {
  SaveDocument doc;
  // Weeks are limited to 0 and 1, so 9 becomes 1 and -3 becomes 0, and a negative day becomes 0. A
  // day past the weapon day counts as a finished week: week 0 with day 1e12 becomes week 1, day 0,
  // while week 1 with day 7 starts the last week again.
  struct Case {
    double week, day;
    int expectedWeek, expectedDay;
  } cases[] = {{9, 2, 1, 2}, {-3, 1, 0, 1}, {0, -5, 0, 0}, {1, 7, 1, 0}, {0, 1e12, 1, 0}};
  for (auto& c : cases) {
    SaveObject state;
    state.Set("CurrentWeek", c.week);
    state.Set("CurrentDay", c.day);
    daily->SetCurrentWeek(0);
    daily->Load(&state, doc);
    EXPECT_EQ(daily->CurrentWeek(), c.expectedWeek) << c.week << " " << c.day;
    EXPECT_EQ(daily->CurrentDay(), c.expectedDay) << c.week << " " << c.day;
    EXPECT_NO_THROW(daily->CurrentBonusSequence());
  }
  SaveObject badDate;
  // Text that is no date is read as zero ticks, and the expiry still follows one day after it.
  badDate.Set("NextPrizeDay", std::string_view("tomorrow"));
  daily->Load(&badDate, doc);
  EXPECT_EQ(daily->NextPrizeDate().Ticks(), 0);
  EXPECT_EQ(daily->NextPrizeExpireDate(), DateTime(0, DateTimeKind::Utc).AddDays(1));
}

}  // namespace
}  // namespace modeltest
