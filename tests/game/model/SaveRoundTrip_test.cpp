// Every model part is saved under its key and restored exactly, through the save file's binary form.
#include "ModelTestSupport.h"
#include "game/model/PowerupData.h"

namespace modeltest {
namespace {

// Goes through the raw bytes instead of handing the document on, so a value that the binary form
// cannot carry is lost here and shows up in the comparison.
std::unique_ptr<SaveDocument> ThroughBytes(const SaveDocument& document) {
  auto bytes = document.ToRawBytes();
  return SaveDocument::FormRawBytes(bytes);
}

// Fills each part with values that differ from a new game, saves, loads into a second world and
// saves again. Equal text of both saves shows that nothing was lost or changed on the way; the
// single checks afterwards show that the values also reached the model.
TEST(SaveRoundTrip, EveryPartUnderItsKeyAndRestoredExactly) {
  // A fixed time keeps the dates, and with them the daily bonus state, the same in both worlds.
  TestClock clock(Utc(2024, 7, 1, 10, 30, 0));
  std::string first;
  {
    ModelWorld run;
    run.world.Frame();
    run.app.currentLevel = 6;
    auto& user = run.User();
    // Loading a powerup that is not marked as initialized grants its free units. Doing this before
    // the save keeps the second world from adding units and so differing from the first.
    for (auto* p : run.Items().OfType<Powerup::PowerupData>()) p->Initialize();
    auto& regions = user.Regions();
    // Seven wins from the start give the current level 7 that is checked after the load.
    for (int i = 0; i < 7; ++i) regions[0]->Win();
    regions[1]->Unlock();
    regions.SetSelected(regions[1]);
    auto* ark = run.Load<WeaponData>("Weapons/ARK7");
    // Ownership has to come before the selection, since an unowned weapon or member is refused.
    ark->SetAmount(1);
    user.SetSelectedWeapon(ark);
    auto* quinn = run.Load<TeamData>("Team/Quinn");
    quinn->SetAmount(1);
    user.SetSelectedTeam(quinn);
    user.SetSoftCurrency(12345);
    user.SetEnemyKilled(41);
    user.SetHeadshotCount(9);
    user.StatisticKills()->SetRank(3);
    user.SetAdsFree(true);
    user.Profile()->SetId("ABCDEF");
    user.Profile()->SetDisplayName("Nadia");
    user.Profile()->SetAvatarIndex(2);
    user.Profile()->SetCountryCode("FR");
    auto* talents = run.Manager<TalenetManager>();
    talents->AllTalents()[1]->Upgrade();
    talents->AllTalents()[1]->Upgrade();
    talents->AllTalents()[4]->Upgrade();
    talents->SetUnlockedNotified(true);
    talents->StoreItemPack()->SetUpgradedTimes(3);
    auto* daily = run.Manager<Daily::DailyBonus>();
    // Resume, check the entrance, then collect: the prize of day 1 is taken, so the restored bonus
    // must report day 1 and refuse a second prize on the same date. The prize also raises the
    // coins, which is why the later check compares with the first world and not with 12345.
    daily->OnApplicationPause(false);
    daily->CheckDailyEntrance();
    daily->CollectBonus();
    daily->SetUnlockedNotified(true);
    auto& bonus = run.Manager<Store::Offer::Offers>()->VideoBonus();
    // Leaves the video bonus part way along its ladder, so that its counters are not all at their
    // starting values when saved.
    ModelApp::LevelLoaded()();
    ModelApp::LevelLoaded()();

    auto document = run.SaveAll();
    auto& root = document->Root();
    for (const char* key : {"User", "Inventory", "DailyBonus", "Talents", "Offers"})
      EXPECT_NE(root.GetAs<SaveObject>(key), nullptr) << key;
    auto* userObject = root.GetAs<SaveObject>("User");
    for (const char* key :
         {"Region", "SoftCurrency", "Statistic_Headshot", "Statistic_Kill", "NoAds", "AllWeaponUnlocked",
          "SelectedWeapon", "CreationDateTime", "PlayerProfile", "SelectedTeam"})
      EXPECT_TRUE(userObject->Has(key)) << key;
    // The old counter keys are still read by Load but no longer written. The counts are kept in
    // the two statistics instead.
    EXPECT_FALSE(userObject->Has("EnemyKilled"));
    EXPECT_FALSE(userObject->Has("HeadshotCount"));
    EXPECT_TRUE(bonus.CanShowOffer() || bonus.PlayCount() > 0);
    // Taken before anything is loaded, as the reference for the second save.
    first = root.ToString();

    auto restored = ThroughBytes(*document);
    ModelWorld again(false);
    // One frame first, as in the first world, so that Start has run before the saved state is put
    // in.
    again.world.Frame();
    again.LoadAll(restored->Root());
    auto second = again.SaveAll();
    EXPECT_EQ(second->Root().ToString(), first);

    // Spot checks of the restored model.
    auto& u = again.User();
    EXPECT_EQ(u.SoftCurrency(), user.SoftCurrency());  // with the daily prize
    EXPECT_EQ(u.SelectedWeapon()->UniqueId(), ark->UniqueId());
    EXPECT_EQ(u.SelectedTeam()->UniqueId(), quinn->UniqueId());
    EXPECT_EQ(u.Regions()[0]->CurrentLevel(), 7);
    EXPECT_TRUE(u.Regions()[1]->Unlocked());
    EXPECT_EQ(u.Regions().Selected(), u.Regions()[1]);
    EXPECT_EQ(u.EnemyKilled(), 41);
    // Nothing was submitted, so all 41 kills must still be pending after the load. Losing this
    // would keep them from the leaderboard.
    EXPECT_EQ(u.StatisticKills()->PendingAmount(), 41);
    EXPECT_EQ(u.StatisticKills()->Rank(), 3);
    EXPECT_TRUE(u.AdsFree());
    EXPECT_EQ(u.Profile()->DisplayName(), "Nadia");
    EXPECT_EQ(u.Profile()->CountryCode(), "FR");
    // Compared with the first world, because a load that failed to read the date would supply a
    // new one.
    EXPECT_EQ(u.CreationDateTime(), user.CreationDateTime());
    auto* t = again.Manager<TalenetManager>();
    EXPECT_EQ(t->AllTalents()[1]->CurrentLevel(), 2);
    EXPECT_FLOAT_EQ(t->AllTalents()[1]->Multiplier(), talents->AllTalents()[1]->Multiplier());
    EXPECT_EQ(t->UpgradedTimes(), 3);
    EXPECT_EQ(t->TalentScore(), talents->TalentScore());
    auto* d = again.Manager<Daily::DailyBonus>();
    EXPECT_EQ(d->CurrentDay(), 1);
    EXPECT_EQ(d->NextPrizeDate(), daily->NextPrizeDate());
    EXPECT_FALSE(d->CanGetPrize());
    auto& b = again.Manager<Store::Offer::Offers>()->VideoBonus();
    EXPECT_EQ(b.CanShowOffer(), bonus.CanShowOffer());
    EXPECT_EQ(b.CurrentPlayCountIndex(), bonus.CurrentPlayCountIndex());
    EXPECT_EQ(b.PlayCount(), bonus.PlayCount());
    EXPECT_TRUE(again.Load<WeaponData>("Weapons/ARK7")->Owned());
  }
}

// Every entry has the wrong type or an impossible value: text for a number, a number for an
// object, a sum beyond the int range, a negative count, NaN. Each part must fall back to its own
// default without stopping the load of the others.
TEST(SaveRoundTrip, HostileDocumentLoadsWhatItCan) {
  ModelWorld run(false);
  SaveObject root;
  auto user = std::make_unique<SaveObject>();
  user->Set("SoftCurrency", std::string_view("a lot"));
  user->Set("Region", 5);
  user->Set("SelectedWeapon", 17);
  user->Set("PlayerProfile", std::string_view("nope"));
  user->Set("CreationDateTime", std::string_view("yesterday"));
  user->Set("Statistic_Kill", 1e300);
  root.Set("User", std::move(user));
  root.Set("Inventory", std::string_view("junk"));
  auto talents = std::make_unique<SaveObject>();
  talents->Set("AllTalents", std::make_unique<SaveObject>());
  // A negative count and a NaN score are both read as 0. Converting NaN to an int directly would
  // be undefined behaviour.
  talents->Set("UpgradedTimes", -12);
  talents->Set("TalentScore", std::nan(""));
  root.Set("Talents", std::move(talents));
  root.Set("DailyBonus", std::make_unique<SaveObject>());
  root.Set("Offers", 3);
  engine::LogCapture log;
  EXPECT_NO_THROW(run.LoadAll(root));
  // Bad data must not vanish silently: the load leaves at least one line in the log.
  EXPECT_GT(log.Lines().size(), 0u);
  EXPECT_EQ(run.User().SoftCurrency(), 0);
  EXPECT_EQ(run.Manager<TalenetManager>()->UpgradedTimes(), 0);
  EXPECT_EQ(run.Manager<TalenetManager>()->TalentScore(), 0);
  ASSERT_NE(run.User().Profile(), nullptr);
  // The result saves and loads again.
  auto document = run.SaveAll();
  // The fallbacks must themselves be valid, or one bad save would go on to produce another that
  // cannot be loaded.
  auto restored = ThroughBytes(*document);
  ModelWorld again(false);
  EXPECT_NO_THROW(again.LoadAll(restored->Root()));
}

}  // namespace
}  // namespace modeltest
