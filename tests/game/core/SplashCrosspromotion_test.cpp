// The splash waits for the cross-promotion manifest: at most 30 s, and no longer than its loaded event.
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "game/core/Splash.h"
#include "game/services/Promotion/Crosspromotion.h"
#include "tests/game/core/AppTestSupport.h"

namespace OVFramework::Core::test {
namespace {

using Services::Promotion::Crosspromotion;

// Frames from the splash scene until the menu load starts (state Menus), or -1.
int FramesToMenuLoad(AppRun& run, int maxFrames, const std::function<void(int)>& eachFrame = {}) {
  for (int frame = 1; frame <= maxFrames; ++frame) {
    run.world->Frame();
    if (eachFrame) eachFrame(frame);
    if (App::IsVaild() && App::State() == AppState::Menus) return frame;
  }
  return -1;
}

class SplashWait : public ::testing::Test {
 protected:
  void SetUp() override {
    run = std::make_unique<AppRun>(install);
    ASSERT_TRUE(LoadSplashWithoutServices(*run->world));
    // A registered service whose manifest does not load: disabled, so it never starts (the packaged
    // manifest would load one second in).
    service = engine::GameObject::Create("Crosspromotion")->AddComponent<Crosspromotion>();
    service->SetEnabled(false);
  }
  void TearDown() override { run.reset(); }
  Install install;
  std::unique_ptr<AppRun> run;
  Crosspromotion* service = nullptr;
};

TEST_F(SplashWait, ManifestThatNeverLoadsDelaysTheMenuBy30Seconds) {
  ASSERT_TRUE(Crosspromotion::IsVaild());
  int frames = FramesToMenuLoad(*run, 60 * 40);
  ASSERT_GT(frames, 0);
  // 2 s, a frame, then the 30 s wait and the 0.1 s ad check.
  EXPECT_NEAR(frames / 60.0, 32.1, 0.1);
}

TEST_F(SplashWait, ManifestLoadedAfterFiveSecondsGoesOnAtOnceAndOnlyOnce) {
  Splash* splash = engine::FindObjectOfType<Splash>();
  ASSERT_NE(splash, nullptr);
  int frames = FramesToMenuLoad(*run, 60 * 40, [&](int frame) {
    if (frame == 300) Crosspromotion::Loaded();
  });
  ASSERT_GT(frames, 0);
  EXPECT_NEAR(frames / 60.0, 5.1, 0.05);
  ASSERT_TRUE(run->world->RunUntil([&] { return run->InMenus(); }, 20));
  Crosspromotion::Loaded();  // late: the splash scene is gone and nothing starts again
  run->world->RunFrames(60 * 31);
  EXPECT_TRUE(run->InMenus());
}

TEST_F(SplashWait, StateMovedAwayMeansNoSecondMenuLoad) {
  int frames = FramesToMenuLoad(*run, 60 * 3, [&](int frame) {
    if (frame == 125) App::SetState(AppState::Level);
  });
  EXPECT_EQ(frames, -1);
  Crosspromotion::Loaded();
  run->world->RunFrames(30);
  EXPECT_EQ(App::State(), AppState::Level);
  EXPECT_EQ(run->ActiveScene(), "Splash");
}

}  // namespace
}  // namespace OVFramework::Core::test
