// Talents: scores, multipliers, prices, the weighted draw and the purchase.
#include <map>

#include "ModelTestSupport.h"
#include "game/core/SaveArray.h"
#include "game/model/TalentKinds.h"

namespace modeltest {
namespace {

// CalcStat reads the list as polynomial coefficients, constant first: at 3, {0, 10, 2} gives 0 +
// 10 x 3 + 2 x 9 = 48, and an empty list gives 0. Level scores use the same form, so [0, 100, 10]
// at level 3 is 300 + 90 = 390.
TEST(Talents, ScorePolynomialAndMultipliers) {
  EXPECT_FLOAT_EQ(TalentData::CalcStat(3, {0, 10, 2}), 48);
  EXPECT_FLOAT_EQ(TalentData::CalcStat(3, {}), 0);
  ModelWorld run;
  auto* fire = run.Load<TalentData>("Talents/RapidFire");     // [0, 0.04]
  auto* coin = run.Load<TalentData>("Talents/ValuableCoin");  // [0, 0.05]
  EXPECT_EQ(fire->CurrentScore(), 0);
  EXPECT_EQ(fire->GetLevelScore(3), 390);  // [0, 100, 10] at 3
  // Four levels at 0.05 make a multiplier of 0.2, which Apply adds as a share of the amount: 100 +
  // 20 = 120. RapidFire is still at level 0, so its own multiplier is 0 and the amount comes back
  // unchanged.
  for (int i = 0; i < 4; ++i) coin->Upgrade();
  EXPECT_FLOAT_EQ(coin->Multiplier(), 0.2f);
  EXPECT_FLOAT_EQ(coin->Apply(TalentType::MoreCoin, 100), 120);
  EXPECT_FLOAT_EQ(fire->Apply(TalentType::MoreCoin, 100), 100);
  EXPECT_EQ(coin->GetCurrentLevelVal(), "+20 %");
  // The level is an argument here, so the text for level 0 can be had while the talent stands at
  // 4.
  EXPECT_EQ(coin->GetLevelVal(0), "+0 %");
}

// A result that lands on a half goes to the even neighbour, so the cases need both directions:
// rounding halves up would break 12.5 -> 12, truncating would break 17.5 -> 18. Fire rate is also
// brought to a whole number, while reload time stays fractional and shrinks: 2 x (1 - 0.2) = 1.6.
TEST(Talents, WeaponKindsRoundToTheEvenNeighbour) {
  ModelWorld run;
  auto* fire = run.Load<TalentData>("Talents/RapidFire");
  auto* power = run.Load<TalentData>("Talents/MorePower");
  auto* reload = run.Load<TalentData>("Talents/RapidReload");
  auto* bullets = run.Load<TalentData>("Talents/MoreBullets");
  for (int i = 0; i < 5; ++i) power->Upgrade();    // m = 0.25
  for (int i = 0; i < 4; ++i) fire->Upgrade();     // m = 0.16
  for (int i = 0; i < 5; ++i) reload->Upgrade();   // m = 0.2
  for (int i = 0; i < 5; ++i) bullets->Upgrade();  // m = 0.25
  struct Case {
    TalentData* talent;
    Params in, out;
  } cases[] = {
      {power, Params(0, 0, 10, 0, 0, 0, 0), Params(0, 0, 12, 0, 0, 0, 0)},  // 12.5 -> 12
      {power, Params(0, 0, 14, 0, 0, 0, 0), Params(0, 0, 18, 0, 0, 0, 0)},  // 17.5 -> 18
      {fire, Params(0, 8, 0, 0, 0, 0, 0), Params(0, 9, 0, 0, 0, 0, 0)},     // 9.28 -> 9
      {fire, Params(0, 2, 0, 0, 0, 0, 0), Params(0, 2, 0, 0, 0, 0, 0)},     // 2.32 -> 2
      {reload, Params(0, 0, 0, 0, 0, 2, 0), Params(0, 0, 0, 0, 0, 1.6f, 0)},
      {bullets, Params(0, 0, 0, 6, 30, 0, 0), Params(0, 0, 0, 8, 38, 0, 0)},  // 7.5 -> 8, 37.5 -> 38
  };
  for (auto& c : cases) {
    // Apply changes its argument in place, so each case works on a copy.
    Params p = c.in;
    c.talent->Apply(p);
    EXPECT_EQ(p.Damage(), c.out.Damage());
    EXPECT_FLOAT_EQ(p.FireRate(), c.out.FireRate());
    EXPECT_FLOAT_EQ(p.ReloadTime(), c.out.ReloadTime());
    EXPECT_EQ(p.ClipSize(), c.out.ClipSize());
    EXPECT_EQ(p.MaxBullet(), c.out.MaxBullet());
  }
}

// CostAt takes the number of upgrades already bought. The first is free; after that the increments
// are added to the base in turn and start over at the end of the list: 200 + 100 = 300, + 150 =
// 450, + 200 = 650, then + 100 = 750 and + 150 = 900.
TEST(Talents, UpgradePricesRiseByTheIncrements) {
  ModelWorld run;
  auto* price = run.Manager<TalenetManager>()->StoreItemPack();  // base 200, increments [100, 150, 200]
  int expected[] = {0, 300, 450, 650, 750, 900};
  for (int t = 0; t < 6; ++t) EXPECT_EQ(price->CostAt(t), expected[t]) << t;
  // Three steps add 450, so two billion of them come to about 300 billion, far past an int. The
  // price has to stop at the largest int instead of wrapping to a negative one.
  EXPECT_EQ(price->CostAt(2000000000), 2147483647);  // saturates
  EXPECT_EQ(price->HardCurrencyCost(), -1);
  EXPECT_EQ(price->DeliveryTime(), OVFramework::Core::TimeSpan::MinValue());
}

TEST(Talents, WeightedDrawFollowsTheDropRates) {
  ModelWorld run;
  auto* manager = run.Manager<TalenetManager>();
  engine::Random rng(2024);
  manager->SetRandom(&rng);
  std::map<TalentData*, int> counts;
  // With 20000 draws the standard deviation of a share is at most sqrt(0.25 / 20000), about
  // 0.0035, so the tolerance of 0.015 below is more than four deviations wide.
  const int draws = 20000;
  for (int i = 0; i < draws; ++i) ++counts[manager->PickRandomTalent()];
  int total = 0;
  for (auto* t : manager->AllTalents()) total += t->DropRate();
  for (auto* t : manager->AllTalents()) {
    double expected = static_cast<double>(t->DropRate()) / total;
    // Indexing the map inserts 0 for a talent that was never drawn, so it is compared as a share
    // of 0 instead of being left out.
    EXPECT_NEAR(static_cast<double>(counts[t]) / draws, expected, 0.015) << t->Name();
  }
  // The same seed gives the same draws.
  engine::Random a(7), b(7);
  std::vector<TalentData*> first, second;
  manager->SetRandom(&a);
  for (int i = 0; i < 50; ++i) first.push_back(manager->PickRandomTalent());
  manager->SetRandom(&b);
  for (int i = 0; i < 50; ++i) second.push_back(manager->PickRandomTalent());
  EXPECT_EQ(first, second);
  // The generators are declared after the world and destroyed before it, so the manager has to let
  // go of the pointer here.
  manager->SetRandom(nullptr);
}

TEST(Talents, MaxedTalentsAreNeitherDrawnNorSold) {
  ModelWorld run;
  auto* manager = run.Manager<TalenetManager>();
  // Level and coins are high enough for CanUpgrade to hold, so its later false can only come from
  // the talents reaching their caps.
  run.app.currentLevel = 10;
  run.User().SetSoftCurrency(999999);
  EXPECT_TRUE(manager->CanUpgrade());
  auto* only = manager->AllTalents().back();
  // With the others at their caps one candidate remains, and each draw must return it whatever the
  // random numbers are.
  for (auto* t : manager->AllTalents())
    if (t != only)
      while (!t->IsMax()) t->Upgrade();
  for (int i = 0; i < 50; ++i) EXPECT_EQ(manager->PickRandomTalent(), only);
  while (!only->IsMax()) only->Upgrade();
  EXPECT_TRUE(manager->IsMaxed());
  // An empty pool yields a null pointer, which callers have to check before they use the talent.
  EXPECT_EQ(manager->PickRandomTalent(), nullptr);
  EXPECT_FALSE(manager->CanUpgrade());
  int coins = run.User().SoftCurrency();
  Store::BuyResult result{};
  // The result is read straight after the call, so the store must run the callback before Buy
  // returns.
  run.app.store->Buy(manager->StoreItemPack(), Store::Currency::Soft, 1,
                     [&](Store::BuyResult r) { result = r; });
  EXPECT_EQ(result, Store::BuyResult::FailedCantBuyApply);
  EXPECT_EQ(run.User().SoftCurrency(), coins);
}

// Buying picks the talent, raises its level and fires the event in one step, then holds the pick
// as PendingReveal. PickRandomTalent returns that held talent instead of drawing again, and
// UpgradedTalent clears it without adding a second level or event.
TEST(Talents, APaidUpgradeIsAppliedAtPurchaseAndTheRouletteRevealsIt) {
  ModelWorld run;
  auto* manager = run.Manager<TalenetManager>();
  engine::Random rng(99);
  manager->SetRandom(&rng);
  run.app.currentLevel = 3;
  EXPECT_TRUE(manager->Unlocked());
  run.User().SetSoftCurrency(1000);
  int managerEvents = 0;
  auto sub = manager->TalentLevelChanged.Subscribe([&] { ++managerEvents; });
  // The first upgrade is free, the second costs 300.
  Store::BuyResult result{};
  run.app.store->Buy(manager->StoreItemPack(), Store::Currency::Soft, 1,
                     [&](Store::BuyResult r) { result = r; });
  EXPECT_EQ(result, Store::BuyResult::SucceededDeliveryPending);
  EXPECT_EQ(manager->UpgradedTimes(), 1);
  EXPECT_EQ(run.User().SoftCurrency(), 1000);
  TalentData* bought = manager->PendingReveal();
  ASSERT_NE(bought, nullptr);
  EXPECT_EQ(bought->CurrentLevel(), 1);  // saved with the purchase, before any animation
  EXPECT_EQ(managerEvents, 1);
  EXPECT_EQ(manager->TalentScore(), bought->CurrentScore());
  EXPECT_EQ(run.Load<Statistic::StatisticItemData>("Statistics/TalentScore")->Amount(),
            manager->TalentScore());

  // The screen's flow: draw (the bought talent), animate, then upgrade it (nothing more happens).
  EXPECT_EQ(manager->PickRandomTalent(), bought);
  manager->UpgradedTalent(bought);
  EXPECT_EQ(bought->CurrentLevel(), 1);
  EXPECT_EQ(manager->PendingReveal(), nullptr);
  EXPECT_EQ(managerEvents, 1);

  // One upgrade has been bought, so this one costs CostAt(1) = 300 and leaves 700 of the 1000
  // coins.
  run.app.store->Buy(manager->StoreItemPack(), Store::Currency::Soft, 1,
                     [&](Store::BuyResult r) { result = r; });
  EXPECT_EQ(run.User().SoftCurrency(), 700);
  EXPECT_EQ(manager->UpgradedTimes(), 2);
  manager->SetRandom(nullptr);
}

// The new level must be stored before the event is raised. If the event came first, the fifth one
// would still see level 4, where 14 x 1.2 = 16.8 gives 17 instead of 18.
TEST(Talents, ListenersOfAnUpgradeSeeTheNewMultiplier) {
  ModelWorld run;
  auto* power = run.Load<TalentData>("Talents/MorePower");
  auto* p9 = run.Load<WeaponData>("Weapons/P9");
  // As the application object does: drop the effective sets, then rebuild one at once.
  int damage = 0;
  auto sub = run.Manager<TalenetManager>()->TalentLevelChanged.Subscribe([&] {
    p9->ResetParamMod();
    damage = p9->ParamsMod().Damage();
  });
  for (int i = 0; i < 5; ++i) power->Upgrade();
  EXPECT_EQ(damage, 18);  // 14 x 1.25 = 17.5 -> 18
}

TEST(Talents, LoadReadsWhatItCan) {
  ModelWorld run;
  auto* manager = run.Manager<TalenetManager>();
  SaveDocument doc;
  auto levels = std::make_unique<OVFramework::Core::SaveArray>();
  // Entries are matched to talents by position. A level above the cap is lowered to MaxLevel, a
  // negative one is raised to 0, and entries past the end of the list are ignored.
  for (int level : {2, 0, 1, 99, -4, 0, 5, 5}) {  // longer than the list; 99 and -4 out of range
    auto entry = std::make_unique<SaveObject>();
    entry->Set("CurrentLevel", level);
    levels->Add(std::move(entry));
  }
  SaveObject root;
  root.Set("AllTalents", std::move(levels));
  root.Set("TalentScore", 777);
  root.Set("UpgradedTimes", 4);
  root.Set("UnlockedNotified", true);
  int events = 0;
  auto sub = manager->TalentLevelChanged.Subscribe([&] { ++events; });
  manager->Load(&root, doc);
  auto& talents = manager->AllTalents();
  EXPECT_EQ(talents[0]->CurrentLevel(), 2);
  EXPECT_FLOAT_EQ(talents[0]->Multiplier(), 0.1f);
  EXPECT_EQ(talents[3]->CurrentLevel(), talents[3]->MaxLevel());
  EXPECT_EQ(talents[4]->CurrentLevel(), 0);
  // Loading stores the levels silently, so anything derived from them has to notice the change
  // without an event.
  EXPECT_EQ(events, 0);
  EXPECT_EQ(manager->TalentScore(), 777);
  EXPECT_EQ(manager->UpgradedTimes(), 4);
  EXPECT_TRUE(manager->UnlockedNotified());

  // Without a talent list the count, score and flag still load.
  SaveObject partial;
  // The list is a number here instead of an array, so the levels from the first load stay. The
  // score is absent and falls back to 0 instead of keeping 777.
  partial.Set("AllTalents", 3);
  partial.Set("UpgradedTimes", 9);
  manager->Load(&partial, doc);
  EXPECT_EQ(manager->UpgradedTimes(), 9);
  EXPECT_EQ(manager->TalentScore(), 0);
  EXPECT_EQ(talents[0]->CurrentLevel(), 2);
}

}  // namespace
}  // namespace modeltest
