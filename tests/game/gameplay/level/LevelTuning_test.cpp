// A tuning guard over the shipped first level, not a timing test: enemies that never fight back, or
// that kill at once, fail it.
#include <gtest/gtest.h>

#include <memory>

#include "app/Registry.h"
#include "engine/base/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "game/gameplay/level/GameManager.h"
#include "tests/engine/platform/TempFolder.h"

namespace {

TEST(LevelTuning, APlayerWhoStandsStillOnTheFirstHarbourLevelLosesWithinHalfAMinuteToAMinuteAndAHalf) {
  engine::Log::SetConsole(std::getenv("SHOWLOG") != nullptr);
  app::RegisterAllTypes();
  engine::test::TempFolder temp;
  engine::DataFolder::SetOverride(temp.Path());
  {
    engine::WorldOptions options;
    options.assets = VARDOSK_SOURCE_DIR "/assets";
    engine::World world(std::move(options));
    world.MakeCurrent();
    ASSERT_TRUE(world.Scenes().LoadSceneNow("Level_Harbor"));
    GameManager* gm = GameManager::Instance();
    ASSERT_NE(gm, nullptr);
    gm->SetFallbackLevel(1);
    gm->SetRandomSeed(3);
    // Alone, so the guard is about the enemies: a squad member may well win the level by itself.
    ASSERT_TRUE(world.RunUntil([&] { return gm->GetGameState() == GameState::COMPLETED; }, 60 * 120));
    EXPECT_EQ(gm->GetGameSubState(), GameSubState::GAMEOVER);
    EXPECT_GE(gm->PlayedSeconds(), 30.0f);
    EXPECT_LE(gm->PlayedSeconds(), 90.0f);
  }
  engine::DataFolder::SetOverride({});
  engine::Log::SetConsole(true);
}

}  // namespace
