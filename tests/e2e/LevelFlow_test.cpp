// A level asked for on the command line, played through the real start, loading and reward path.
#include <gtest/gtest.h>

#include "engine/scene/Time.h"
#include "game/core/LevelStartup.h"
#include "game/gameplay/level/GameManager.h"
#include "game/model/ProfileData.h"
#include "game/model/RegionList.h"
#include "tests/e2e/E2eApp.h"

namespace e2e {
namespace {

using OVFramework::Framework::LevelStartup;

struct Case {
  int level;
  bool advances;  // on a new profile only level 1 is the region's selected level
};

class LevelFlow : public ::testing::TestWithParam<Case> {};

TEST_P(LevelFlow, ADirectStartPlaysTheAskedLevelAndAWinPaysOnce) {
  const Case c = GetParam();
  ::unsetenv("VARDOSK_TITLE_ID");
  Installation install;
  GameRun run(install);
  LevelStartup::Set({"Refinery", c.level});
  ASSERT_TRUE(run.world->Scenes().LoadSceneNow(run.world->Scenes().BuildScenes().front()));
  ASSERT_TRUE(run.FramesUntil([] { return GameManager::Instance() && GameManager::Instance()->Playing(); }));
  GameManager* gm = GameManager::Instance();
  EXPECT_EQ(App::State(), AppState::Level);
  EXPECT_EQ(GameManager::RegionName(gm->CurrentRegion()), "Refinery");
  EXPECT_EQ(gm->CurrentLevel(), c.level);
  EXPECT_FALSE(LevelStartup::Pending()) << "used once";
  const int total = gm->TotalEnemiesCount();

  ProfileData* user = App::User();
  int coins = user->SoftCurrency();
  int kills = user->EnemyKilled();
  RegionData* region = gm->CurrentRegion();
  int regionLevel = region->CurrentLevel();
  for (int i = 0; i < total; ++i) gm->OnEnemyDeath(nullptr, i == 0);
  run.world->Frame();
  ASSERT_EQ(gm->GetGameSubState(), GameSubState::GAMECOMPLETED);
  // A pause and a resume during the end delay must not end it again.
  gm->PauseGame();
  gm->ResumeGame();
  run.world->RunFrames(240);
  int paid = gm->Reward() + gm->TalentReward();
  EXPECT_EQ(paid, total * 200 + 50 + gm->TimeLeft() * 2);
  EXPECT_EQ(user->SoftCurrency(), coins + paid);
  EXPECT_EQ(user->EnemyKilled(), kills + total);
  EXPECT_EQ(region->CurrentLevel(), regionLevel + (c.advances ? 1 : 0))
      << "a level beyond the progress is a trial; the selected one is won once";
  EXPECT_EQ(user->TryingWeapon(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelFlow, ::testing::Values(Case{1, true}, Case{3, false}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

}  // namespace
}  // namespace e2e
