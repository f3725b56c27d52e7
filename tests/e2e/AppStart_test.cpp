// The whole start, headless: splash, application object, menu scene; a settings change is written on
// the next physics step and the next run reads it back.
#include <gtest/gtest.h>

#include "engine/scene/Time.h"
#include "game/core/Music.h"
#include "tests/e2e/E2eApp.h"

namespace e2e {
namespace {

TEST(AppStart, ReachesTheMenusAndKeepsSettingsAcrossRuns) {
  ::unsetenv("VARDOSK_TITLE_ID");  // no backend configured: the login fails cleanly and the game runs offline
  Installation install;
  {
    GameRun run(install);
    int frames = run.Start();
    ASSERT_GT(frames, 0) << "never reached the menus";
    // 2 s splash wait, one frame, 0.1 s before the ad check, the splash's app-open ad while it is on
    // screen (the stand-in closes it by itself), then two load stages of one frame each.
    EXPECT_GE(frames / 60.0, 2.1);
    EXPECT_LT(frames / 60.0, 10.0);
    EXPECT_EQ(App::Instance()->gameObject().Name(), "OVFramework.Framework.App");
    EXPECT_FALSE(std::filesystem::exists(install.Data() / "savegame.bin"));

    App::SetMusicEnable(false);
    App::SetSensitivity(0.55f);
    EXPECT_TRUE(App::IsDirty());
    run.world->RunFrames(3);
    EXPECT_FALSE(App::IsDirty());
    EXPECT_TRUE(std::filesystem::exists(install.Data() / "savegame.bin"));
    EXPECT_EQ(App::DataVersion(), 1);
  }
  GameRun second(install);
  ASSERT_GT(second.Start(), 0);
  EXPECT_FALSE(App::Instance()->NewGameRun());
  EXPECT_FALSE(App::MusicEnable());
  EXPECT_TRUE(OVFramework::Framework::Audio::Music::Mute());
  EXPECT_FLOAT_EQ(App::Sensitivity(), 0.55f);
  EXPECT_EQ(App::DataVersion(), 1);
}

}  // namespace
}  // namespace e2e
