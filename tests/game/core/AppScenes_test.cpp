// Scene loading and the application states: the menu load, the level load through the loading scene
// with the level held at 0.9, a second request during a load, and a scene that fails to load.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/scene/SceneManager.h"
#include "game/core/MenuStartup.h"
#include "tests/game/core/AppTestSupport.h"

namespace OVFramework::Core::test {
namespace {

using Framework::UI::MenuStartup;
using Framework::UI::UIScreenType;

// An overlay with the first region's level scene, which the shipped assets do not have yet.
class LevelScene {
 public:
  // The folder has to exist first because a file stream does not create directories. The stream is
  // a temporary and closes at the end of its statement, so the scene is complete on disk before a
  // world reads it.
  LevelScene() {
    std::filesystem::create_directories(folder / "Scenes");
    std::ofstream(folder / "Scenes" / "Level_Harbor.scene") << R"({"objects": [{"name": "LevelRoot"}]})";
  }
  // The caller declares this object before its AppRun, so the folder object is destroyed after the
  // world that reads from it.
  std::vector<std::filesystem::path> Roots() const { return {folder.Path()}; }
  TempFolder folder;
};

// Counts the events of a load from the moment it is constructed. The handlers capture this, so the
// object must stay where it was built. The counters stand before the subscriptions, because
// members are initialised in order and a handler must find its counter ready.
struct Recorder {
  std::vector<float> progress;
  int menuLoaded = 0;
  int levelLoaded = 0;
  std::vector<AppState> stateAtLevelLoaded;
  engine::Subscription a = App::Progress().Subscribe([this](float p) { progress.push_back(p); });
  engine::Subscription b = App::MenuLoaded().Subscribe([this] { ++menuLoaded; });
  engine::Subscription c = App::LevelLoaded().Subscribe([this] {
    ++levelLoaded;
    stateAtLevelLoaded.push_back(App::State());
  });
};

TEST(AppScenes, MenuLoadSetsMenusAtOnceAndRaisesMenuLoaded) {
  Install install;
  AppRun run(install);
  ASSERT_TRUE(run.world->Scenes().LoadSceneNow("Splash"));
  run.CreateApp();
  Recorder record;
  App::GoToMenu(UIScreenType::Shop);
  // State and start screen are set inside the call, before a frame has run; the scene itself
  // follows some frames later.
  EXPECT_EQ(App::State(), AppState::Menus);
  EXPECT_EQ(MenuStartup::StartupScreen(), UIScreenType::Shop);
  ASSERT_TRUE(run.world->RunUntil([&] { return run.InMenus(); }, 20));
  EXPECT_EQ(record.menuLoaded, 1);
  // Calling back() on an empty vector is undefined, so the test stops here if no progress came.
  ASSERT_FALSE(record.progress.empty());
  EXPECT_EQ(record.progress.back(), 1.0f);
}

TEST(AppScenes, LevelLoadHoldsTheLevelUntilActivateScene) {
  Install install;
  LevelScene level;
  AppRun run(install, std::make_shared<FakeAppBackend>(), level.Roots());
  ASSERT_TRUE(run.world->Scenes().LoadSceneNow("Menu"));
  run.CreateApp();
  App::SetState(AppState::Menus);
  // A mark left from before is written out first, so the mark seen after LoadingLevel can come
  // only from that call.
  run.Step(6);
  ASSERT_FALSE(App::IsDirty());
  Recorder record;
  App::LoadingLevel();
  EXPECT_TRUE(App::IsDirty()) << "marked before any scene changed";
  EXPECT_EQ(run.ActiveScene(), "Menu");
  ASSERT_TRUE(run.world->RunUntil([&] { return record.levelLoaded > 0; }, 30));
  // Ten more frames show that the level is really held, and that its activation was not just one
  // frame away.
  run.world->RunFrames(10);
  EXPECT_EQ(run.ActiveScene(), "Loading") << "held back until the loading screen lets it go";
  // LevelLoaded means ready, not entered: the state is still Menus and changes to Level in
  // ActivateScene.
  EXPECT_EQ(record.stateAtLevelLoaded, std::vector<AppState>{AppState::Menus});
  ASSERT_GE(record.progress.size(), 2u);
  // Reported progress stays below the 0.9 at which the level is held and then jumps to 1.0.
  // Writing i + 1 on the left avoids subtracting from an unsigned size.
  for (size_t i = 0; i + 1 < record.progress.size(); ++i) EXPECT_LT(record.progress[i], 0.9f) << i;
  EXPECT_EQ(record.progress.back(), 1.0f);
  EXPECT_EQ(std::count(record.progress.begin(), record.progress.end(), 1.0f), 1);
  EXPECT_EQ(record.menuLoaded, 0);

  App::ActivateScene();
  // The state changes within the call, while the scene swap needs the frames that follow.
  EXPECT_EQ(App::State(), AppState::Level);
  run.world->RunFrames(2);
  EXPECT_EQ(run.ActiveScene(), "Level_Harbor");
  // A load still pending here would make the menu request below be refused.
  EXPECT_FALSE(App::Instance()->SceneLoadPending());

  // Back to the menus from the level.
  App::GoToMenu(UIScreenType::Home);
  EXPECT_EQ(App::State(), AppState::Menus);
  EXPECT_TRUE(run.world->RunUntil([&] { return run.InMenus(); }, 20));
}

TEST(AppScenes, ActivateSceneWithNothingPendingOnlySetsLevel) {
  Install install;
  AppRun run(install);
  ASSERT_TRUE(run.world->Scenes().LoadSceneNow("Menu"));
  run.CreateApp();
  App::ActivateScene();
  // The state follows the call even without a held level, so Level as a state does not prove that
  // a level scene is active.
  EXPECT_EQ(App::State(), AppState::Level);
  run.world->RunFrames(3);
  EXPECT_EQ(run.ActiveScene(), "Menu");
}

TEST(AppScenes, ASecondRequestDuringALoadIsIgnored) {
  Install install;
  LevelScene level;
  AppRun run(install, std::make_shared<FakeAppBackend>(), level.Roots());
  ASSERT_TRUE(run.world->Scenes().LoadSceneNow("Menu"));
  run.CreateApp();
  App::SetState(AppState::Menus);
  Recorder record;
  engine::LogCapture log(engine::LogLevel::Warning);
  App::LoadingLevel();
  App::LoadingLevel();  // a double tap
  ASSERT_TRUE(run.world->RunUntil([&] { return record.levelLoaded > 0; }, 30));
  App::GoToMenu(UIScreenType::Home);  // while the level is held: refused too
  // The two refusals are the second LoadingLevel and the menu request during the hold.
  EXPECT_EQ(log.Count("ignored: a scene load is still running"), 2);
  EXPECT_EQ(App::State(), AppState::Menus) << "the refused menu request changed nothing";
  App::ActivateScene();
  run.world->RunFrames(3);
  EXPECT_EQ(run.ActiveScene(), "Level_Harbor");
  // Had the double tap been queued instead of dropped, a second LevelLoaded would show up here.
  EXPECT_EQ(record.levelLoaded, 1);
  // Nothing orphaned blocks the next load.
  App::LoadingLevel();
  // The count is already 1 from the first load, so the wait is for exactly 2.
  ASSERT_TRUE(run.world->RunUntil([&] { return record.levelLoaded == 2; }, 30));
  EXPECT_EQ(record.stateAtLevelLoaded.back(), AppState::Level) << "a replay starts from the level";
  App::ActivateScene();
  run.world->RunFrames(3);
  EXPECT_EQ(run.ActiveScene(), "Level_Harbor");
}

TEST(AppScenes, ALevelThatFailsToLoadLeadsBackToTheMenus) {
  Install install;
  AppRun run(install);
  ASSERT_TRUE(run.world->Scenes().LoadSceneNow("Menu"));
  run.CreateApp();
  RegionData* region = App::User()->Regions().Selected();
  ASSERT_NE(region, nullptr);
  const std::string shipped = region->SceneName();
  region->SetSceneName("Level_Missing");  // the region asset outlives the run: put it back below
  App::SetState(AppState::Menus);
  Recorder record;
  engine::LogCapture log(engine::LogLevel::Error);
  App::LoadingLevel();
  // The wait is for MenuLoaded, since LevelLoaded never comes for a missing scene.
  ASSERT_TRUE(run.world->RunUntil([&] { return record.menuLoaded > 0; }, 60));
  run.world->RunFrames(2);
  EXPECT_TRUE(run.InMenus());
  EXPECT_EQ(record.levelLoaded, 0);
  EXPECT_TRUE(log.Contains("Scene 'Level_Missing' failed to load; back to the menus"));
  // The way back after a failure opens the Home screen, so the player lands on a defined screen
  // although no menu was asked for.
  EXPECT_EQ(MenuStartup::StartupScreen(), UIScreenType::Home);
  EXPECT_FALSE(App::Instance()->SceneLoadPending());
  region->SetSceneName(shipped);
}

}  // namespace
}  // namespace OVFramework::Core::test
