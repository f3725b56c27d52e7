// Squad members and powerups.
#include "ModelTestSupport.h"
#include "game/model/PowerupData.h"

namespace modeltest {
namespace {

// An amount of 0 in the save takes ownership from an ordinary member such as Hale. For the member
// with the fixed id, Load restores it, since the squad would otherwise lose its default.
TEST(Squad, TheAlwaysOwnedMemberIsOwnedAfterEveryLoad) {
  ModelWorld run(false);
  auto* rook = run.Load<TeamData>("Team/Rook");
  ASSERT_EQ(rook->UniqueId(), TeamData::AlwaysOwnedId);
  EXPECT_TRUE(rook->Owned());  // granted when the asset loaded
  SaveObject entry;
  entry.Set("Amount", 0);
  SaveDocument doc;
  rook->Load(&entry, doc);
  EXPECT_TRUE(rook->Owned());
  auto* hale = run.Load<TeamData>("Team/Hale");
  hale->Load(&entry, doc);
  EXPECT_FALSE(hale->Owned());
}

// Health is an int and Accuracy a float, and the comparison covers both. The value cast from 7
// gets 0.1 as its value and as its maximum.
TEST(Squad, StatValues) {
  ModelWorld run;
  const auto& p = run.Load<TeamData>("Team/Quinn")->Params();
  EXPECT_EQ(p.GetValue(TeamParam::Health), ParamValue(70));
  EXPECT_EQ(p.GetValue(TeamParam::Accuracy), ParamValue(9.0f));
  EXPECT_EQ(p.GetValue(static_cast<TeamParam>(7)), ParamValue(0.1f));
  EXPECT_EQ(p.GetMaxValue(TeamParam::Health), ParamValue(100));
  EXPECT_EQ(p.GetMaxValue(TeamParam::Accuracy), ParamValue(10.0f));
  EXPECT_EQ(p.GetMaxValue(static_cast<TeamParam>(7)), ParamValue(0.1f));
}

// The quantity counts packs, not units: 2 packs of 3 add 6 grenades and cost 2 x 500 coins. The
// purchase raises the change event once, not once per unit.
TEST(Powerups, UnitsPerPackAndBuying) {
  ModelWorld run;
  auto* grenade = run.Load<Powerup::PowerupData>("Powerups/Grenade");  // pack: Grenade x 3, 500 coins
  EXPECT_EQ(grenade->Count(), 3);
  EXPECT_EQ(grenade->SoftCurrencyCost(), 500);
  grenade->SetAmount(0);
  int changes = 0;
  auto sub = grenade->BuyApplyChanged().Subscribe([&] { ++changes; });
  run.User().SetSoftCurrency(1000);
  Store::BuyResult result{};
  run.app.store->Buy(grenade, Store::Currency::Soft, 2, [&](Store::BuyResult r) { result = r; });
  EXPECT_EQ(result, Store::BuyResult::Succeeded);
  EXPECT_EQ(grenade->Amount(), 6);
  EXPECT_EQ(run.User().SoftCurrency(), 0);
  EXPECT_EQ(changes, 1);
  // One pack still fits, since 95 + 3 = 98 stays within the maximum of 99.
  grenade->SetAmount(95);
  EXPECT_FALSE(grenade->CanBuyApply(2));  // 95 + 6 > 99
  EXPECT_TRUE(grenade->CanBuyApply(1));
}

// An entry not yet marked as initialized gets 5 free units on top of the saved 2. The mark is
// saved with the amount, so neither loading again nor calling Initialize adds more.
TEST(Powerups, FreeUnitsOncePerProfile) {
  ModelWorld run(false);
  auto* medkit = run.Load<Powerup::PowerupData>("Powerups/Medkit");
  SaveObject entry;
  entry.Set("Amount", 2);
  entry.Set("Initialized", false);
  SaveDocument doc;
  medkit->Load(&entry, doc);
  EXPECT_EQ(medkit->Amount(), 7);
  EXPECT_TRUE(medkit->IsInitialized());
  auto saved = medkit->Save(doc);
  medkit->Load(saved.get(), doc);
  EXPECT_EQ(medkit->Amount(), 7);
  medkit->Initialize();
  EXPECT_EQ(medkit->Amount(), 7);
}

// Executing takes one unit and raises Activated. At amount 0 the call does nothing, so an effect
// bound to the event cannot start for free.
TEST(Powerups, ExecuteUsesOneUnit) {
  ModelWorld run;
  auto* bomb = run.Load<Powerup::PowerupData>("Powerups/Bomb");
  int activated = 0;
  auto sub = bomb->Activated.Subscribe([&] { ++activated; });
  bomb->SetAmount(1);
  bomb->Execute(nullptr);
  EXPECT_EQ(bomb->Amount(), 0);
  EXPECT_EQ(activated, 1);
  bomb->Execute(nullptr);
  EXPECT_EQ(activated, 1);
}

}  // namespace
}  // namespace modeltest
