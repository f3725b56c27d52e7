// Every model asset loads, and the catalogue holds together.
#include <set>

#include "ModelTestSupport.h"
#include "game/model/PowerupData.h"
#include "game/model/TalentKinds.h"

namespace modeltest {
namespace {

// Loads each listed asset by name alone, without stating its type. The log capture starts after
// the world is built, so only what is logged from then on counts, and each captured line becomes a
// failure of its own. An asset that loads but logs a warning therefore fails the test too.
TEST(Catalogue, EveryModelAssetLoads) {
  ModelWorld run;
  engine::LogCapture log(engine::LogLevel::Warning);
  int loaded = 0;
  for (const char* folder : {"Items/", "Model/", "Pictures/", "Powerups/", "Regions/", "Statistics/",
                             "Store/", "Talents/", "Team/", "Weapons/", "flags/"}) {
    for (const auto& name : run.world.Assets().Names(std::string("Resources/") + folder)) {
      EXPECT_NE(run.world.Assets().LoadAny(name, [](engine::Asset&) { return true; }), nullptr) << name;
      ++loaded;
    }
  }
  // Without this, a wrong folder or an empty listing would leave the loops with nothing to do and
  // the test would pass.
  EXPECT_GT(loaded, 100);
  for (auto& line : log.Lines()) ADD_FAILURE() << line.text;
}

TEST(Catalogue, InvariantsOfTheItemsAndTheNewGame) {
  ModelWorld run;
  auto& items = run.Items().Items();
  ASSERT_FALSE(items.empty());
  // Insertion reports false for a value already present, which is how repeats are found. The same
  // set is used for the profile's items further down, so they are compared with the catalogue and
  // with each other.
  std::set<std::string> ids;
  for (auto* item : items) {
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->UniqueId().size(), 32u) << item->Name();
    // The inventory is saved under these ids, so two items with the same id would share one saved
    // entry.
    EXPECT_TRUE(ids.insert(item->UniqueId()).second) << "duplicate id " << item->UniqueId();
    // The raw title and description are keys into the localization table, so a key without a row
    // is caught here.
    EXPECT_TRUE(run.app.texts.Table().HasKey(item->RawTitle())) << item->Name();
    EXPECT_TRUE(run.app.texts.Table().HasKey(item->RawDescription())) << item->Name();
  }
  // The profile's own items are distinct from the catalogue's others.
  for (auto* own :
       std::vector<Data::ItemData*>{run.User().NoAdsData(), run.User().AllWeaponUnlockedData(),
                                    run.User().StatisticKills(), run.User().StatisticHeadShot()}) {
    // A fatal check, because the next line reads the id through this pointer.
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(ids.insert(own->UniqueId()).second) << own->Name();
  }

  // A new game owns exactly the default weapon, and the default squad member.
  int owned = 0;
  for (auto* weapon : run.Items().AllWeapons()) {
    owned += weapon->Owned() ? 1 : 0;
    ASSERT_NE(weapon->Weapon(), nullptr) << weapon->Name();
    EXPECT_EQ(weapon->Weapon()->GetID().size(), 32u);
    EXPECT_TRUE(run.app.texts.Table().HasKey(weapon->Weapon()->GetDisplayName()));
    // The price is optional, so the test has to stop here before the next line reads its value.
    ASSERT_TRUE(weapon->SoftCurrencyCost()) << weapon->Name();
    EXPECT_GT(*weapon->SoftCurrencyCost(), 0) << weapon->Name();
    EXPECT_GT(weapon->Params().Damage(), 0) << weapon->Name();
  }
  // The count proves that one weapon is owned, and the two checks after it prove that this weapon
  // is both the selected and the default one.
  EXPECT_EQ(owned, 1);
  EXPECT_TRUE(run.User().SelectedWeapon()->Owned());
  EXPECT_EQ(run.User().SelectedWeapon(), run.User().DefaultWeapon());
  EXPECT_GE(run.Items().AllWeapons().size(), 6u);
  // The set folds weapons of the same category into one entry, so a size of six means that six
  // different categories have at least one weapon each.
  std::set<WeaponCatagory> categories;
  for (auto* weapon : run.Items().AllWeapons()) categories.insert(weapon->Catagory());
  EXPECT_EQ(categories.size(), 6u);

  ASSERT_EQ(run.Items().AllTeams().size(), 3u);
  EXPECT_TRUE(run.User().SelectedTeam()->Owned());
  for (auto* team : run.Items().AllTeams()) {
    ASSERT_TRUE(team->SoftCurrencyCost());
    EXPECT_GT(*team->SoftCurrencyCost(), 0);
  }
  auto powerups = run.Items().OfType<Powerup::PowerupData>();
  ASSERT_EQ(powerups.size(), 3u);
  for (auto* p : powerups) {
    ASSERT_NE(p->StoreData(), nullptr) << p->Name();
    ASSERT_NE(p->Free(), nullptr) << p->Name();
    EXPECT_GT(p->Count(), 0);
    ASSERT_TRUE(p->SoftCurrencyCost());
    EXPECT_GT(*p->SoftCurrencyCost(), 0);
  }
  EXPECT_GT(run.User().SoftCurrency(), 0);
}

TEST(Catalogue, CampaignTalentsDailyWeeksAndStatistics) {
  ModelWorld run;
  auto& regions = run.User().Regions();
  ASSERT_GE(regions.Count(), 3);
  EXPECT_TRUE(regions[0]->Unlocked());
  for (auto* region : regions) {
    // Levels are therefore numbered 0 to 39, which the campaign tests rely on when they expect the
    // last level to be 39.
    EXPECT_EQ(region->TotalLevel(), 40);
    EXPECT_FALSE(region->SceneName().empty());
    EXPECT_NE(region->SceneThumbnail(), nullptr);
    EXPECT_NE(region->SceneBackground(), nullptr);
    EXPECT_TRUE(run.app.texts.Table().HasKey(region->RawTitle()));
  }
  auto& talents = run.Manager<TalenetManager>()->AllTalents();
  ASSERT_EQ(talents.size(), 6u);
  // Six talents and six distinct types together mean that no two talents share a type.
  std::set<TalentType> types;
  for (auto* t : talents) {
    types.insert(t->GetTalentType());
    EXPECT_GT(t->DropRate(), 0);
    EXPECT_GT(t->MaxLevel(), 0);
    EXPECT_TRUE(run.app.texts.Table().HasKey(t->RawTitle()));
    EXPECT_FALSE(t->GetLevelVal(1).empty());
  }
  EXPECT_EQ(types.size(), 6u);
  EXPECT_GT(run.Manager<TalenetManager>()->StoreItemPack()->CostAt(1), 0);

  auto* daily = run.Manager<Daily::DailyBonus>();
  ASSERT_FALSE(daily->Sequences().empty());
  for (auto& week : daily->Sequences()) {
    EXPECT_FALSE(week.Sequence().empty());
    for (auto& day : week.Sequence())
      for (auto& row : day.Item()) {
        // A row needs both an item and a positive amount, or collecting that day would grant
        // nothing for it.
        EXPECT_NE(row.Item(), nullptr);
        EXPECT_GT(row.Amount(), 0);
      }
  }
  // The weapon day follows the listed days of a week and draws from this list, so the list needs
  // at least one weapon.
  EXPECT_FALSE(daily->WeaponSequences().empty());

  auto* statistics = run.Manager<Statistic::StatisticManager>();
  ASSERT_EQ(statistics->StatisticItems().size(), 3u);
  auto* talentScore = run.Load<Statistic::StatisticItemData>("Statistics/TalentScore");
  // Set again from 0 at every load, so only its latest value may count.
  EXPECT_EQ(talentScore->Aggregation(), Statistic::StatisticAggregationMethod::Last);
  EXPECT_EQ(run.User().StatisticKills()->Aggregation(), Statistic::StatisticAggregationMethod::Sum);
}

}  // namespace
}  // namespace modeltest
