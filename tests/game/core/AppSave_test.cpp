// Save orchestration: the dirty mark, the physics-step write, the data version, Quit, and a part
// whose load fails.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/platform/KeyValueStore.h"
#include "engine/scene/Time.h"
#include "engine/scene/TypeRegistration.h"
#include "game/core/SaveNumber.h"
#include "game/model/Inventory.h"
#include "tests/game/core/AppTestSupport.h"

namespace OVFramework::Core::test {
namespace {

// Steps an application frame by frame in its own install and checks when the save file, the dirty
// mark and the data version change. A setter or SaveGame just sets the mark; a later physics step
// writes the file, clears the mark and raises the version, which the key/value store keeps too.
// Quit takes a shorter path that writes the file but leaves mark and version as they were. Tests
// that need a failing load use a bare application type on the same base, whose parts are written
// here. The install is declared before the run, so its files outlive the run that wrote them.
int StoredDataVersion() { return engine::KeyValueStore::Default().GetInt("AppDataVersion", -99); }

TEST(AppSave, ChangesAreWrittenOnTheNextPhysicsStepAndCounted) {
  Install install;
  AppRun run(install);
  run.CreateApp();
  EXPECT_FALSE(std::filesystem::exists(install.SaveFile())) << "a new game writes nothing by itself";
  EXPECT_EQ(App::DataVersion(), 0);

  App::SetSensitivity(0.4f);
  App::User()->SetSoftCurrency(777);  // two changes before one step
  EXPECT_TRUE(App::IsDirty());
  EXPECT_FALSE(std::filesystem::exists(install.SaveFile()));
  // At 60 frames a second the elapsed time after these frames is 0, 0.017 and 0.033 s, so exactly
  // one step has run.
  run.Step(3);  // the first frame has no time; the step of 0.02 s falls in the third
  EXPECT_FALSE(App::IsDirty());
  EXPECT_TRUE(std::filesystem::exists(install.SaveFile()));
  // The version counts writes, not changes: two setters before one step raise it from 0 to 1.
  EXPECT_EQ(App::DataVersion(), 1);
  EXPECT_EQ(StoredDataVersion(), 1);
  run.Step(10);
  EXPECT_EQ(App::DataVersion(), 1) << "nothing changed, nothing written";

  auto document = SaveDocument::Load(App::SaveFilePath(), App::DefaultSaveGameKey());
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(document->Version(), 0);
  std::vector<std::string> keys;
  // The keys are collected in stored order and compared as a vector, so a reordered save fails
  // here as well as a missing part.
  for (const auto& entry : document->Root()) keys.push_back(entry.first);
  EXPECT_EQ(keys, (std::vector<std::string>{"CustomPrefs", "User", "Inventory", "DailyBonus", "Talents",
                                            "Offers"}));
}

TEST(AppSave, ASecondRunReadsTheSaveBack) {
  Install install;
  {
    AppRun run(install);
    run.CreateApp();
    App::SetMusicEnable(false);
    App::SetSensitivity(0.25f);
    App::User()->SetSoftCurrency(1234);
    run.Step(3);
    // Without a finished write the second run would start a new game, and the checks below would
    // fail for the wrong reason.
    ASSERT_FALSE(App::IsDirty());
  }
  auto backend = std::make_shared<FakeAppBackend>();
  backend->dataVersion = 1;  // the backend is up to date: no commit
  AppRun second(install, backend);
  App* app = second.CreateApp();
  EXPECT_FALSE(app->NewGameRun());
  EXPECT_FALSE(App::MusicEnable());
  // Loading must also apply the setting to the music player, not just return it from the getter.
  EXPECT_TRUE(Framework::Audio::Music::Mute());
  EXPECT_FLOAT_EQ(App::Sensitivity(), 0.25f);
  EXPECT_EQ(App::User()->SoftCurrency(), 1234);
  EXPECT_EQ(App::DataVersion(), 1);
  EXPECT_FALSE(App::IsDirty()) << "reading the settings marks nothing";
}

TEST(AppSave, PausedGameSavesNothing) {
  Install install;
  AppRun run(install);
  run.CreateApp();
  // At time scale 0 no physics steps run, so 30 frames pass without a write and the mark has to
  // wait.
  engine::Time::SetTimeScale(0);
  App::SaveGame();
  run.Step(30);
  EXPECT_TRUE(App::IsDirty());
  EXPECT_FALSE(std::filesystem::exists(install.SaveFile()));
  // The mark set during the pause is still there, so no second SaveGame is needed once time runs
  // again.
  engine::Time::SetTimeScale(1);
  run.Step(3);
  EXPECT_FALSE(App::IsDirty());
}

TEST(AppSave, AFailingWriteBacksOffLogsOnceAndKeepsTheMark) {
  Install install;
  AppRun run(install);
  run.CreateApp();
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  // A temporary file on a full disk makes every write fail.
  std::filesystem::create_symlink("/dev/full", install.Data() / "savegame.bin.tmp");
  engine::LogCapture log(engine::LogLevel::Info);
  App::SaveGame();
  run.Step(300);  // five seconds of physics steps
  EXPECT_TRUE(App::IsDirty());
  // A failed attempt must not raise the version, or the backend comparison would count a save that
  // never reached the disk.
  EXPECT_EQ(App::DataVersion(), 0);
  EXPECT_EQ(log.Count("Error writing savegame:"), 1) << "one line a failure streak";
  int errors = 0;
  // The comparison adds 1 for a line at Error or above and 0 for the rest, so the capture can
  // start at Info and still count errors.
  for (auto& line : log.Lines()) errors += line.level >= engine::LogLevel::Error;
  EXPECT_EQ(errors, 1) << "the file layer's reason is in that one line, not in lines of its own";
  EXPECT_TRUE(log.Contains("No space left on device"));
  // This removes the link itself, not the device it points to, and so clears the way for the next
  // attempt.
  std::filesystem::remove(install.Data() / "savegame.bin.tmp");
  // The next attempt comes within the longest pause.
  ASSERT_TRUE(run.world->RunUntil([] { return !App::IsDirty(); }, 60 * 31));
  EXPECT_EQ(App::DataVersion(), 1);
  EXPECT_TRUE(log.Contains("The save file is written again"));
  EXPECT_EQ(log.Count("Error writing savegame:"), 1);
}

// A folder at the backup's path once failed every write ("could not keep the backup"), retried for good.
TEST(AppSave, AFolderAtTheBackupPathIsMovedAsideOnceAndEveryChangeIsSaved) {
  Install install;
  AppRun run(install);
  run.CreateApp();
  App::User()->SetSoftCurrency(100);
  run.Step(3);
  ASSERT_EQ(App::DataVersion(), 1);
  // The folder gets a file in it, so a plain remove of the path would fail, and the file later
  // shows that the content was kept.
  std::filesystem::create_directories(install.Data() / "savegame.bin.bkp");
  std::ofstream(install.Data() / "savegame.bin.bkp" / "notes.txt") << "mine";
  engine::LogCapture log(engine::LogLevel::Warning);
  for (int coins : {200, 300, 400}) {
    App::User()->SetSoftCurrency(coins);
    run.Step(3);
  }
  EXPECT_FALSE(App::IsDirty());
  // One write before the folder appeared and three in the loop give 4; a change that was never
  // written would leave a lower number.
  EXPECT_EQ(App::DataVersion(), 4);
  // The first pass moves the folder away, and the later passes find an ordinary backup path, so
  // the message comes once in three saves.
  EXPECT_EQ(log.Count("in the way of the save"), 1);
  EXPECT_FALSE(log.Contains("Error writing savegame"));
  EXPECT_TRUE(std::filesystem::exists(install.Data() / "savegame.bin.bkp.moved-aside" / "notes.txt"));
  EXPECT_NE(SaveDocument::LoadFromBinary(install.Data() / "savegame.bin.bkp", App::DefaultSaveGameKey()),
            nullptr);
}

TEST(AppSave, QuitWritesAtOnceWithoutTouchingMarkOrVersion) {
  Install install;
  AppRun run(install);
  run.CreateApp();
  App::SetSensitivity(0.3f);
  App::Quit();
  EXPECT_TRUE(std::filesystem::exists(install.SaveFile()));
  // The write in Quit bypasses the bookkeeping of the physics step: the file exists, yet the mark
  // stays set and the version stays 0.
  EXPECT_TRUE(App::IsDirty());
  EXPECT_EQ(App::DataVersion(), 0);
  EXPECT_TRUE(run.world->QuitRequested());
}

// A minimal application type for the generic base: no template, parts chosen by the test.
class ThrowingPart : public ISaveable {
 public:
  // Saving has to succeed, so that the file holds a value for this part and the later load gets as
  // far as the throw.
  std::unique_ptr<SaveValue> Save(SaveDocument&) override { return SaveValue::From(1.0); }
  // The exception text stands for save content and is searched for in the log afterwards.
  void Load(const SaveValue*, SaveDocument&) override { throw std::runtime_error("secret save text"); }
};
class CountingPart : public ISaveable {
 public:
  int loads = 0;
  std::unique_ptr<SaveValue> Save(SaveDocument&) override { return SaveValue::From(2.0); }
  void Load(const SaveValue*, SaveDocument&) override { ++loads; }
};

class BareApp : public AppBase<BareApp> {
 public:
  bool IsTestMode() override { return true; }
  bool IsFirstSession() override { return false; }
  int CurrentLevelNumber() override { return 0; }
  // The failing part comes first, so the second one is reached only if the loop goes on after an
  // exception. The pointers refer to members and are valid as long as this object lives.
  std::vector<std::pair<std::string, ISaveable*>> Saveables() override {
    return {{"Broken", &broken}, {"Counted", &counted}};
  }
  void NewGame() override { ++newGames; }
  ThrowingPart broken;
  CountingPart counted;
  int newGames = 0;
};

TEST(AppSave, MarkSetBeforeTheLoadWaitsForIt) {
  Install install;
  AppRun run(install);
  BareApp::ResetRunState();
  BareApp::SetWaitForWrites(true);
  auto* app = engine::GameObject::Create("Bare")->AddComponent<BareApp>();
  BareApp::SaveGame();
  // Six frames hold several physics steps, yet nothing is written: a save before the load would
  // store parts that have not read the file yet.
  run.Step(6);
  EXPECT_TRUE(BareApp::IsDirty());
  EXPECT_FALSE(std::filesystem::exists(install.SaveFile()));
  app->LoadGame();
  // No save file exists, so LoadGame starts a new game instead of loading parts.
  EXPECT_EQ(app->newGames, 1);
  run.Step(3);
  EXPECT_FALSE(BareApp::IsDirty());
  EXPECT_TRUE(std::filesystem::exists(install.SaveFile()));
  // The mark and the rest of the run state are reached without an object, so they are reset at
  // both ends of the test.
  BareApp::ResetRunState();
}

TEST(AppSave, AFailingPartDoesNotStopTheOthers) {
  Install install;
  AppRun run(install);
  BareApp::ResetRunState();
  BareApp::SetWaitForWrites(true);
  auto* app = engine::GameObject::Create("Bare")->AddComponent<BareApp>();
  app->LoadGame();
  BareApp::SaveGame();
  run.Step(3);
  ASSERT_TRUE(std::filesystem::exists(install.SaveFile()));
  // The capture starts at Debug, so the search for the secret text covers the quieter lines too.
  engine::LogCapture log(engine::LogLevel::Debug);
  app->LoadGame();
  // The first LoadGame found no file and loaded no part, so the single load counted here comes
  // from the second call, after the broken part threw.
  EXPECT_EQ(app->counted.loads, 1);
  EXPECT_TRUE(log.Contains("'Broken'", engine::LogLevel::Error));

  EXPECT_FALSE(log.Contains("secret save text")) << "nothing of the save reaches the log";
  BareApp::ResetRunState();
}

}  // namespace
}  // namespace OVFramework::Core::test
