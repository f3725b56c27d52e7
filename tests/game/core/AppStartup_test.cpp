// The start of a run: splash, creation sequence, settings, user id, language, states.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/platform/Guid.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Time.h"
#include "game/core/KeychainAccess.h"
#include "game/core/Splash.h"
#include "game/model/Inventory.h"
#include "game/model/ModelApp.h"
#include "game/services/Ads/Ads.h"
#include "tests/game/core/AppTestSupport.h"

namespace OVFramework::Core::test {
namespace {

// Runs the start of an application in a fresh install and checks the result: the object, its
// managers, user id, settings, language and login. The application comes up in two ways: the
// splash scene creates it after its waits, or CreateApp runs the creation sequence directly. What
// the sequence reads, such as the stored id, the device files or the locale, therefore has to be
// set before that call. The fake backend records calls and login ids for the checks afterwards.
// Where a test needs an earlier run, that run is destroyed first while its install stays, so the
// files carry over.
TEST(AppStartup, SplashReachesTheMenusAfterItsWaits) {
  Install install;
  AppRun run(install);
  ASSERT_TRUE(LoadSplashWithoutServices(*run.world));
  // Each of these keeps the first frame at which something was seen, and -1 means not yet.
  int menuLoadStartFrame = -1;
  int menusFrame = -1;
  int createdFrame = -1;
  // The loop ends at the first frame in the menus; 400 frames, about 6.7 s, is just the limit for
  // a splash that hangs.
  for (int frame = 1; frame <= 400 && menusFrame < 0; ++frame) {
    run.world->Frame();
    // Reading the statics would make the application object (they create it on a miss).
    if (menuLoadStartFrame < 0 && App::IsVaild() && App::State() == AppState::Menus)
      menuLoadStartFrame = frame;
    if (run.InMenus()) menusFrame = frame;
    if (createdFrame < 0 && App::IsVaild()) {
      createdFrame = frame;
    }
  }
  ASSERT_GT(menusFrame, 0);
  // At 60 frames a second the 2 s wait is 120 frames, and the upper bound leaves one frame for
  // rounding.
  EXPECT_GE(createdFrame, 120) << "made before the 2 s wait";
  EXPECT_LE(createdFrame, 121);
  // 2 s, one frame, 0.1 s (no cross-promotion, no ad on screen): the load starts at about 2.1 s.
  EXPECT_GE(menuLoadStartFrame, 126);
  // 2.1 s is 126 frames, which is the lower bound; four more allow for the extra frame and for
  // rounding of the waits.
  EXPECT_LE(menuLoadStartFrame, 130);
  EXPECT_LE(menusFrame - menuLoadStartFrame, 4);
  App* app = App::Instance();
  ASSERT_NE(app, nullptr);
  EXPECT_EQ(app->gameObject().Name(), "OVFramework.Framework.App");
  // The object belongs to the persistent scene, so it survives the change from the splash to the
  // menu.
  EXPECT_EQ(app->gameObject().GetScene(), &run.world->PersistentScene());
  EXPECT_EQ(run.world->GetTime().targetFrameRate, 60);
}

TEST(AppStartup, CreationRunsEveryStepInOrder) {
  Install install;
  AppRun run(install);
  App* app = run.CreateApp();
  ASSERT_NE(app, nullptr);
  EXPECT_EQ(App::State(), AppState::Splash);
  EXPECT_TRUE(App::IsLoaded());
  EXPECT_TRUE(app->NewGameRun());
  EXPECT_FALSE(App::FirstSession());
  // The managers sit on the application object and are found through the statics.
  EXPECT_NE(App::Inventory(), nullptr);
  EXPECT_NE(App::DailyBonus(), nullptr);
  EXPECT_NE(App::Talents(), nullptr);
  EXPECT_NE(App::Offers(), nullptr);
  EXPECT_NE(App::Store(), nullptr);
  EXPECT_NE(App::StatisticManager(), nullptr);
  // The ad manager was added, and asks the application for its rules.
  auto* ads = app->GetComponent<Services::Ads::Ads>();
  ASSERT_NE(ads, nullptr);
  // The ad manager answers true here while App::FirstSession answered false above, so the two are
  // not interchangeable.
  EXPECT_TRUE(ads->FirstSession());
  EXPECT_FALSE(ads->PayingUser());
  EXPECT_EQ(ads->CurrentLevelNumber(), 0);
  // The login comes last but one, with the stored id; nothing is pulled before it succeeds.
  ASSERT_FALSE(run.backend->calls.empty());
  EXPECT_EQ(run.backend->calls.front(), "Login");
  // The id must be settled before the login step, because the backend receives the same one that
  // UserId returns afterwards.
  EXPECT_EQ(run.backend->loginIds.front(), App::UserId());
  // The new game granted the initial coins without marking the save.
  EXPECT_EQ(App::User()->SoftCurrency(), 500);
  EXPECT_FALSE(App::IsDirty());
  // The model reaches the application through its seam.
  EXPECT_EQ(Framework::ModelApp::User(), App::User());
}

TEST(AppStartup, ShippedTemplateHasNoPresetUserId) {
  Install install;
  AppRun run(install);
  auto* prefab = engine::Resources::Load<engine::GameObject>("App");
  ASSERT_NE(prefab, nullptr);
  // This is the component on the template itself, which has not been instantiated, so no creation
  // sequence has run yet.
  auto* app = prefab->GetComponent<App>();
  ASSERT_NE(app, nullptr);
  EXPECT_EQ(App::UserId(), "") << "nothing registered yet";
  App* live = run.CreateApp();
  std::string id = App::UserId();
  EXPECT_EQ(id.size(), 64u) << "the device id, not a shared preset";
  (void)live;
}

struct UserIdCase {
  const char* name;
  const char* stored;  // in the key/value store before the run; null: none
  bool machineId;      // the device has a readable id
  // The lengths tell the sources apart: "my-stored-id" has 12 characters, the device id 64, and a
  // GUID without hyphens 32.
  int expectedLength;
};

TEST(AppStartup, UserIdComesFromTheStoreTheDeviceOrANewGuid) {
  const UserIdCase cases[] = {
      {"stored", "my-stored-id", true, 12},
      {"device", nullptr, true, 64},
      {"guid when the device says n/a", nullptr, false, 32},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Install install;
    // Pointing at a file that does not exist makes the device id unreadable. It has to happen
    // before CreateApp, which chooses the id.
    if (!c.machineId) engine::Device::SetMachineIdFiles({install.folder / "none"});
    {
      AppRun run(install);
      // The id goes in after AppRun has set up the store and before CreateApp looks for it; later
      // it would have no effect on this run.
      if (c.stored) KeychainAccess::SetKeychainString(c.stored);
      run.CreateApp();
      std::string id = App::UserId();
      EXPECT_EQ(static_cast<int>(id.size()), c.expectedLength) << id;
      if (c.stored) {
        EXPECT_EQ(id, c.stored);
      }
      // A length of 32 alone could be any text, so the id is also parsed as a GUID.
      if (!c.machineId) {
        EXPECT_TRUE(engine::Guid::Parse(id).has_value());
      }
      EXPECT_EQ(run.backend->loginIds.at(0), id);
    }
    // Flushed at once: a fresh store over the same file (the next run) reads the same id.
    engine::KeyValueStore reread(install.Data() / "prefs.json");
    EXPECT_EQ(reread.GetString(KeychainAccess::Key).size(), static_cast<size_t>(c.expectedLength));
  }
}

TEST(AppStartup, SettingsHaveTheirDefaultsAndKeys) {
  Install install;
  AppRun run(install);
  run.CreateApp();
  EXPECT_TRUE(App::MusicEnable());
  EXPECT_TRUE(App::AudioEnabled());
  EXPECT_TRUE(App::AssistTarget());
  EXPECT_FALSE(App::AutoShot());
  EXPECT_FLOAT_EQ(App::Sensitivity(), 0.9f);
  EXPECT_FALSE(Framework::Audio::Music::Mute());

  struct Change {
    // The stored keys do not all match the setter names: SetAssistTarget writes "AutoFire" and
    // SetAutoShot writes "AutoShotEx". Renaming a key would lose the setting in existing saves.
    const char* key;
    std::function<void()> set;
    // The lookups fall back to 7, a value no setter here writes, so a missing key cannot pass as
    // stored. 0.5 is exact in binary, which allows the plain comparison.
    std::function<bool()> stored;
  };
  const Change changes[] = {
      {"MusicEnabled", [] { App::SetMusicEnable(false); },
       [] { return CustomPrefs::GetInt("MusicEnabled", 7) == 0; }},
      {"AudioEnabled", [] { App::SetAudioEnabled(false); },
       [] { return CustomPrefs::GetInt("AudioEnabled", 7) == 0; }},
      {"AutoFire", [] { App::SetAssistTarget(false); },
       [] { return CustomPrefs::GetInt("AutoFire", 7) == 0; }},
      {"AutoShotEx", [] { App::SetAutoShot(true); },
       [] { return CustomPrefs::GetInt("AutoShotEx", 7) == 1; }},
      {"Sensitivity", [] { App::SetSensitivity(0.5f); },
       [] { return CustomPrefs::GetFloat("Sensitivity", 7) == 0.5f; }},
  };
  for (const auto& c : changes) {
    SCOPED_TRACE(c.key);
    // The mark from the previous row is written and cleared first, so each row has to set it again
    // by itself.
    run.Step(6);
    ASSERT_FALSE(App::IsDirty());
    // The getters return defaults without storing them, so the key appears with the first real
    // change.
    EXPECT_FALSE(CustomPrefs::HasKey(c.key));
    c.set();
    EXPECT_TRUE(c.stored());
    EXPECT_TRUE(App::IsDirty());
  }
  // The first row switched the music off, and the player follows at once, without a reload.
  EXPECT_TRUE(Framework::Audio::Music::Mute());
}

TEST(AppStartup, SettingAnEqualValueWritesNothing) {
  Install install;
  AppRun run(install);
  run.CreateApp();
  // The three values equal the defaults, so the setters return without storing or marking, and
  // opening a settings screen costs no write.
  App::SetSensitivity(0.9f);
  App::SetMusicEnable(true);
  App::SetAutoShot(false);
  EXPECT_FALSE(App::IsDirty());
  EXPECT_FALSE(CustomPrefs::HasKey("Sensitivity"));
  EXPECT_FALSE(CustomPrefs::HasKey("MusicEnabled"));
}

TEST(AppStartup, StoredMusicSettingOtherThanOneStaysMuted) {
  // The switch counts as on for exactly 1: a stored 2 reads as off and leaves the music muted,
  // just like 0.
  for (int stored : {0, 2, 1}) {
    SCOPED_TRACE(stored);
    Install install;
    {
      AppRun first(install);
      first.CreateApp();
      // The number goes straight into the preferences, since the setter takes a bool and could not
      // store a 2. SaveGame then sets the mark for it.
      CustomPrefs::SetInt("MusicEnabled", stored);
      App::SaveGame();
      first.Step(6);
      ASSERT_FALSE(App::IsDirty());
    }
    AppRun second(install);
    second.CreateApp();
    EXPECT_EQ(App::MusicEnable(), stored == 1);
    EXPECT_EQ(Framework::Audio::Music::Mute(), stored != 1);
  }
}

TEST(AppStartup, UnsupportedSystemLanguageGivesEnglish) {
  Install install;
  AppRun run(install);
  const char* previous = std::getenv("LANG");
  // The text is copied because a later setenv or unsetenv may invalidate the pointer from getenv.
  // Afterwards the pointer serves just to tell unset from set.
  std::string saved = previous ? previous : "";
  ::setenv("LANG", "ru_RU.UTF-8", 1);
  ::unsetenv("LC_ALL");
  ::unsetenv("LC_MESSAGES");
  // The language is chosen during creation. The environment is restored right after it, before an
  // ASSERT can leave the test early.
  run.CreateApp();
  if (previous)
    ::setenv("LANG", saved.c_str(), 1);
  else
    ::unsetenv("LANG");
  ASSERT_NE(App::Texts(), nullptr);
  EXPECT_EQ(App::Texts()->Language(), "English");
  EXPECT_EQ(App::Texts()->Get("item.coins.title"), "Coins");
}

TEST(AppStartup, SecondApplicationObjectIsADuplicate) {
  Install install;
  AppRun run(install);
  run.CreateApp();
  // The capture starts after the first creation, so its lines can come only from the second
  // object.
  engine::LogCapture log(engine::LogLevel::Error);
  auto* prefab = engine::Resources::Load<engine::GameObject>("App");
  ASSERT_NE(prefab, nullptr);
  engine::GameObject* second = engine::Instantiate(*prefab);
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(log.Contains("Duplicated manager !"));
  EXPECT_EQ(App::Instance()->gameObject().Name(), "OVFramework.Framework.App");
  // One login id means that the duplicate stopped before the login step; a second login would sync
  // the same player twice.
  EXPECT_EQ(run.backend->loginIds.size(), 1u) << "the duplicate ran no creation sequence";
}

TEST(AppStartup, SplashWithoutApplicationTemplateLogsAndStays) {
  // Assets with the splash and the menu but no "App" resource.
  TempFolder assets;
  std::filesystem::create_directories(assets / "Scenes");
  std::ofstream(assets / "Scenes" / "Splash.scene")
      << R"({"objects": [{"name": "Splash", "components": [{"type": "Splash"}]}]})";
  std::ofstream(assets / "Scenes" / "Menu.scene") << R"({"objects": []})";
  Install install;
  AppRun run(install);
  // The first world is destroyed before its replacement is built, so two worlds never exist at the
  // same time.
  run.world.reset();
  engine::WorldOptions options;
  options.assets = assets.Path();
  run.world = std::make_unique<engine::World>(std::move(options));
  engine::LogCapture log(engine::LogLevel::Info);
  ASSERT_TRUE(LoadSplashWithoutServices(*run.world));
  // 200 frames are about 3.3 s, well past the 2 s wait after which the splash tries to create the
  // application.
  run.world->RunFrames(200);
  // IsVaild only asks and does not create, so the check cannot trigger another attempt and spoil
  // the count below.
  EXPECT_FALSE(App::IsVaild());
  EXPECT_EQ(run.ActiveScene(), "Splash");
  EXPECT_TRUE(log.Contains("No application object", engine::LogLevel::Error));
  EXPECT_EQ(log.Count("OVFramework.Framework.App"), 1) << "one attempt per run";
}

}  // namespace
}  // namespace OVFramework::Core::test
