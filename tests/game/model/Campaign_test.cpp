// Regions, the region list and level cells.
#include "ModelTestSupport.h"
#include "game/core/SaveArray.h"
#include "game/model/LevelData.h"

namespace modeltest {
namespace {

// Turns each of four region events into a line of text in one list, so a test can compare which
// events were raised and also in what order. The callbacks hold this object's address, so it has
// to stay where it was built. It sees nothing from before its construction, so create it after any
// wins that only set up the level.
struct Recorded {
  std::vector<std::string> events;
  engine::SubscriptionSet subs;
  explicit Recorded(RegionData& r) {
    subs +=
        r.OnLevelCompleted.Subscribe([this](int l) { events.push_back("completed " + std::to_string(l)); });
    subs += r.OnCurrentLevelChanged.Subscribe([this](int o, int n) {
      events.push_back("current " + std::to_string(o) + "->" + std::to_string(n));
    });
    subs += r.OnSelectLevelChanged.Subscribe([this](int o, int n) {
      events.push_back("selected " + std::to_string(o) + "->" + std::to_string(n));
    });
    subs += r.OnLevelWin.Subscribe([this] { events.push_back("win"); });
  }
};

TEST(Campaign, WinCompletesTheCurrentLevelOrCountsAReplay) {
  ModelWorld run;
  auto& list = run.User().Regions();
  RegionData& harbor = *list[0];
  {
    Recorded r(harbor);
    harbor.Win();
    // Both counters start at 0. The win completes level 0, then moves the current level and after
    // it the selection to 1, and the win event comes last.
    EXPECT_EQ(r.events, (std::vector<std::string>{"completed 0", "current 0->1", "selected 0->1", "win"}));
    EXPECT_EQ(harbor.CurrentLevel(), 1);
    EXPECT_EQ(harbor.SelecetdLevel(), 1);
  }
  // One win is already counted, so four more bring the current level to 5. Selecting level 2 then
  // makes the next win a replay of a level completed before.
  for (int i = 0; i < 4; ++i) harbor.Win();
  harbor.SetSelecetdLevel(2);
  {
    Recorded r(harbor);
    harbor.Win();
    // A replay raises the win event alone, and the current level stays at 5.
    EXPECT_EQ(r.events, (std::vector<std::string>{"win"}));
    EXPECT_EQ(harbor.CurrentLevel(), 5);
  }
  // The selection cannot pass the current level, so 9 is brought down to 5.
  harbor.SetSelecetdLevel(9);
  EXPECT_EQ(harbor.SelecetdLevel(), 5);
  // Texts count from one while indexes count from zero: level 5 reads "6" and region 0 reads "1".
  EXPECT_EQ(harbor.CurrentLevelString(), "6");
  EXPECT_EQ(harbor.NumberString(), "1");
}

TEST(Campaign, TheLastLevelStaysAndUnlocksTheNextRegion) {
  ModelWorld run;
  auto& list = run.User().Regions();
  RegionData& harbor = *list[0];
  RegionData& refinery = *list[1];
  std::vector<RegionData*> unlocked;
  auto sub = list.RegionUnlocked.Subscribe([&](RegionData* r) { unlocked.push_back(r); });
  while (harbor.CurrentLevel() < 38) harbor.Win();
  EXPECT_FALSE(refinery.Unlocked());
  harbor.Win();  // level 38 -> current 39, the last one
  EXPECT_FALSE(refinery.Unlocked());
  // Attached only now, so that the first recorded line belongs to the win that completes the last
  // level.
  Recorded r(harbor);
  harbor.Win();  // completes level 39 (threshold 40)
  EXPECT_EQ(r.events.front(), "completed 39");
  // The last level has no successor, yet the change event is still raised, with equal old and new
  // values. A listener must not assume that they differ.
  EXPECT_EQ(r.events[1], "current 39->39");
  EXPECT_EQ(harbor.CurrentLevel(), 39);
  EXPECT_TRUE(refinery.Unlocked());
  ASSERT_EQ(unlocked.size(), 1u);
  harbor.Win();
  EXPECT_EQ(unlocked.size(), 1u);  // stays unlocked, announced once
  // The last region unlocks nothing.
  list.UnlockNextRegion(list[list.Count() - 1]);
}

TEST(Campaign, SelectionThrowsForAbsentAndForeignRegions) {
  ModelWorld run;
  auto& list = run.User().Regions();
  EXPECT_THROW(list.SetSelected(nullptr), std::invalid_argument);
  // This region is built on the spot and belongs to no list, so selecting it is refused in the
  // same way as null.
  RegionData foreign;
  EXPECT_THROW(list.SetSelected(&foreign), std::invalid_argument);
  std::pair<RegionData*, RegionData*> seen{};
  auto sub = list.SelectedRegionChanged.Subscribe([&](RegionData* o, RegionData* n) { seen = {o, n}; });
  list.SetSelected(list[2]);
  // The pair started as two nulls, so this shows that the event itself carried the previous
  // selection, the first region.
  EXPECT_EQ(seen.first, list[0]);
  EXPECT_EQ(seen.second, list[2]);
  EXPECT_EQ(list.Selected(), list[2]);
}

TEST(Campaign, LevelCells) {
  ModelWorld run;
  RegionData& harbor = *run.User().Regions()[0];
  for (int i = 0; i < 3; ++i) harbor.Win();
  // Three wins put both counters at 3, so cell 3 is current and selected and cell 4 is the first
  // locked one.
  EXPECT_TRUE(LevelData(&harbor, 3).IsCurrent());
  EXPECT_TRUE(LevelData(&harbor, 3).IsSelected());
  EXPECT_FALSE(LevelData(&harbor, 3).IsLocked());
  EXPECT_TRUE(LevelData(&harbor, 4).IsLocked());
  // A cell without a region counts as locked and not current, even at level 0, which would be open
  // in a new region.
  EXPECT_TRUE(LevelData(nullptr, 0).IsLocked());
  EXPECT_FALSE(LevelData(nullptr, 0).IsCurrent());
}

TEST(Campaign, LoadBringsStoredCountersIntoRange) {
  ModelWorld run;
  auto& list = run.User().Regions();
  SaveDocument doc;
  // Builds the saved form of a region list in memory: the selected index and one unlocked entry
  // for each given level. Each entry is moved into the array and the array into the root, so the
  // returned root owns the whole tree.
  auto build = [](double index, std::vector<double> levels) {
    auto root = std::make_unique<SaveObject>();
    root->Set("SelectedIndex", index);
    auto array = std::make_unique<OVFramework::Core::SaveArray>();
    for (double l : levels) {
      auto r = std::make_unique<SaveObject>();
      r->Set("Unlocked", true);
      r->Set("CurrentLevel", l);
      array->Add(std::move(r));
    }
    root->Set("Regions", std::move(array));
    return root;
  };
  int events = 0;
  auto sub = list.CurrentLevelChanged.Subscribe([&](RegionData*, int, int) { ++events; });
  // 7 is stored in both counters; -3 and 99 come from another catalogue; the fourth entry is extra.
  auto root = build(1, {7, -3, 99, 5});
  list.Load(root.get(), doc);
  EXPECT_EQ(events, 0);
  EXPECT_EQ(list[0]->CurrentLevel(), 7);
  EXPECT_EQ(list[0]->SelecetdLevel(), 7);
  // Entries are matched to regions by position. The -3 is raised to 0, and the 99 is lowered to
  // 39, the last index of 40 levels.
  EXPECT_EQ(list[1]->CurrentLevel(), 0);
  EXPECT_EQ(list[2]->CurrentLevel(), 39);
  EXPECT_TRUE(list[2]->Unlocked());
  EXPECT_EQ(list.Selected(), list[1]);
  // An index outside the list keeps the selection.
  auto far = build(12, {});
  list.Load(far.get(), doc);
  EXPECT_EQ(list.Selected(), list[1]);
  // Like the save before it, this one has no region entries, so only the index is under test.
  // Neither 12 nor -1 moves the selection from region 1.
  auto negative = build(-1, {});
  list.Load(negative.get(), doc);
  EXPECT_EQ(list.Selected(), list[1]);
}

}  // namespace
}  // namespace modeltest
