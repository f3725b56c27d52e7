// A new game's progress (purchases, a won level, a talent upgrade, a daily bonus) survives a restart
// exactly: the second run reads back what the first run's physics step wrote.
#include <gtest/gtest.h>

#include "game/model/DailyBonus.h"
#include "game/model/Inventory.h"
#include "game/model/ProfileData.h"
#include "game/model/RegionList.h"
#include "game/model/Store.h"
#include "game/model/TalenetManager.h"
#include "game/model/WeaponData.h"
#include "tests/e2e/E2eApp.h"

namespace e2e {
namespace {

using OVFramework::Framework::Store::BuyResult;
using OVFramework::Framework::Store::Currency;

// Holds plain copies of the progress, so the first run's values can still be compared after that
// run and its objects are gone.
struct Snapshot {
  int coins = 0;
  std::vector<std::pair<std::string, int>> weapons;
  int regionLevel = 0;
  std::vector<int> talentLevels;
  int upgrades = 0;
  int dailyDay = 0;
  bool canGetPrize = false;
  bool operator==(const Snapshot&) const = default;
};

// Reads the live App objects, so it has to be called while a started GameRun exists. Weapons and
// talents are stored in list order, which means a restart that reorders them also counts as a
// difference.
Snapshot Take() {
  Snapshot s;
  s.coins = App::User()->SoftCurrency();
  for (auto* w : App::Inventory()->AllWeapons()) s.weapons.emplace_back(w->UniqueId(), w->Amount());
  s.regionLevel = App::User()->Regions().Selected()->CurrentLevel();
  for (auto* t : App::Talents()->AllTalents()) s.talentLevels.push_back(t->CurrentLevel());
  s.upgrades = App::Talents()->UpgradedTimes();
  s.dailyDay = App::DailyBonus()->CurrentDay();
  s.canGetPrize = App::DailyBonus()->CanGetPrize();
  return s;
}

// Both runs share one Installation, which is what carries the save across. The inner block
// destroys the first run before the second is built.
TEST(Progression, ANewGamesProgressSurvivesARestartExactly) {
  ::unsetenv("VARDOSK_TITLE_ID");
  Installation install;
  Snapshot before;
  {
    GameRun run(install);
    ASSERT_GT(run.Start(), 0);
    ASSERT_TRUE(App::Instance()->NewGameRun());
    App::User()->SetSoftCurrency(100000);

    // A weapon bought with soft currency.
    ::WeaponData* bought = nullptr;
    // The loop doesn't stop at the first match, so the last weapon that can be bought is the one
    // chosen.
    for (auto* w : App::Inventory()->AllWeapons())
      if (!w->Owned() && App::Store()->CanBuy(w, Currency::Soft, 1) == BuyResult::Succeeded) bought = w;
    ASSERT_NE(bought, nullptr) << "some weapon is for sale at a new game";
    // Starts at zero, so a callback that never runs fails the check for a value above zero below.
    BuyResult result{};
    App::Store()->Buy(bought, Currency::Soft, 1, [&](BuyResult r) { result = r; });
    run.world->RunFrames(2);
    EXPECT_GT(static_cast<int>(result), 0);
    EXPECT_TRUE(bought->Owned());

    // Levels won until the talents unlock, then one paid upgrade.
    auto* talents = App::Talents();
    // Wins at least two levels even if talents unlock sooner, then goes on until an upgrade is
    // possible, with 39 wins as the ceiling. The last check of the test relies on those two wins.
    for (int i = 0; i < 2 || (!talents->CanUpgrade() && i < 39); ++i)
      App::User()->Regions().Selected()->Win();
    ASSERT_TRUE(talents->CanUpgrade());
    BuyResult talentResult{};
    App::Store()->Buy(talents->StoreItemPack(), Currency::Soft, 1, [&](BuyResult r) { talentResult = r; });
    run.world->RunFrames(2);
    EXPECT_GT(static_cast<int>(talentResult), 0);
    EXPECT_EQ(talents->UpgradedTimes(), 1);

    App::DailyBonus()->CheckDailyEntrance();
    ASSERT_TRUE(App::DailyBonus()->CanGetPrize()) << "a new game's first day has a prize";
    EXPECT_NE(App::DailyBonus()->CollectBonus(), nullptr);

    run.world->RunFrames(3);  // the physics step writes the dirty save
    EXPECT_FALSE(App::IsDirty());
    // Taken after the dirty flag has cleared, so it describes saved state, and inside the block,
    // while the run is still alive.
    before = Take();
  }
  GameRun second(install);
  ASSERT_GT(second.Start(), 0);
  // Shows that the second run found the save instead of starting afresh.
  EXPECT_FALSE(App::Instance()->NewGameRun());
  Snapshot after = Take();
  // Fields are compared one at a time so that a failure names the value that was lost.
  EXPECT_EQ(after.coins, before.coins);
  EXPECT_EQ(after.weapons, before.weapons);
  EXPECT_EQ(after.regionLevel, before.regionLevel);
  EXPECT_EQ(after.talentLevels, before.talentLevels);
  EXPECT_EQ(after.upgrades, before.upgrades);
  EXPECT_EQ(after.dailyDay, before.dailyDay);
  EXPECT_EQ(after.canGetPrize, before.canGetPrize);
  // Guards against an empty match: two untouched profiles would also be equal.
  EXPECT_GE(before.regionLevel, 2);
}

}  // namespace
}  // namespace e2e
