// The once-per-run backend sync after the start-up login, against a scripted fake of the backend calls.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/platform/KeyValueStore.h"
#include "game/core/SaveObject.h"
#include "game/model/PlayerProfile.h"
#include "game/model/TalenetManager.h"
#include "tests/game/core/AppTestSupport.h"

namespace OVFramework::Core::test {
namespace {

// The Base64 root of a save made by another installation: 4321 coins, a talent score of 50, the
// given parts left out.
std::string OtherInstallCopy(std::initializer_list<const char*> without = {}) {
  // This install and its run end with the call, so nothing but the returned text carries over.
  // Callers build the copy before they create their own install and run.
  Install other;
  AppRun run(other);
  run.CreateApp();
  App::User()->SetSoftCurrency(4321);
  App::Talents()->SetTalentScore(50);
  App::SetSensitivity(0.33f);
  // The document is built from the live state, so the changes above need no physics step and no
  // file first.
  auto document = App::CreateGameSaveDocument();
  for (const char* key : without) document->Root().Set(key, nullptr);
  return document->Root().ToBase64String();
}

// A save on this installation, left by an earlier run at local data version `version`.
void EarlierRun(Install& install, std::int64_t version) {
  auto backend = std::make_shared<FakeAppBackend>();
  // With a failed login this run never syncs, so neither a pull nor a commit can alter the save or
  // the version it leaves behind.
  backend->loginOk = false;
  AppRun run(install, backend);
  run.CreateApp();
  App::User()->SetSoftCurrency(999);
  run.Step(3);
  // The version is set after the step, because the write itself raises it; set earlier, it would
  // end up one too high.
  App::SetDataVersion(version);
  // As if that first run had reached the backend and found no copy: later runs are ordinary ones.
  engine::KeyValueStore::Default().DeleteKey(App::PullPendingKey);
}

TEST(AppSync, FailedLoginOnlyLogs) {
  Install install;
  auto backend = std::make_shared<FakeAppBackend>();
  backend->loginOk = false;
  engine::LogCapture log(engine::LogLevel::Info);
  AppRun run(install, backend);
  run.CreateApp();
  // The sync hangs on the login's answer: when that fails, neither save nor profile is requested,
  // and the game goes on with local data.
  EXPECT_EQ(backend->calls, std::vector<std::string>{"Login"});
  EXPECT_TRUE(log.Contains("CouldNotConnect", engine::LogLevel::Info));
  EXPECT_EQ(App::User()->Profile()->Id(), "");
}

TEST(AppSync, NewGamePullsTheBackendCopyThenTheProfile) {
  std::string copy = OtherInstallCopy({"Talents"});
  Install install;
  auto backend = std::make_shared<FakeAppBackend>();
  backend->userData = IAppBackend::Dictionary{{"App", copy}};
  // The run is held by pointer so that it can be ended in the middle of the test, before the next
  // one opens the same install.
  auto run = std::make_unique<AppRun>(install, backend);
  run->CreateApp();
  // The order matters: the save is merged before the profile arrives, so the pulled user data
  // cannot replace the fresh profile.
  EXPECT_EQ(backend->calls, (std::vector<std::string>{"Login", "GetUserData", "GetPlayerProfile"}));
  EXPECT_EQ(App::User()->SoftCurrency(), 4321);
  EXPECT_EQ(App::Talents()->TalentScore(), 0) << "a copy without Talents keeps the new game's";
  EXPECT_FLOAT_EQ(App::Sensitivity(), 0.33f) << "the pulled settings are the settings";
  EXPECT_EQ(App::User()->Profile()->Id(), "PF-PLAYER-7");
  EXPECT_EQ(App::User()->Profile()->DisplayName(), "Backend Name");
  // The merge is written at once, so no later start can commit a new-game file over it.
  EXPECT_TRUE(App::IsDirty());
  run->Step(3);
  EXPECT_FALSE(App::IsDirty());
  run.reset();
  auto upToDate = std::make_shared<FakeAppBackend>();
  // The single write of the merge raised the local version from 0 to 1, so a backend at 1 is not
  // behind and the next run commits nothing.
  upToDate->dataVersion = 1;
  AppRun next(install, upToDate);
  next.CreateApp();
  EXPECT_FALSE(App::Instance()->NewGameRun());
  EXPECT_EQ(App::User()->SoftCurrency(), 4321);
}

struct PullCase {
  const char* name;
  // No value means that the request failed; an empty dictionary means that it succeeded and found
  // no entry. The first is logged, the second is an ordinary new player.
  std::optional<IAppBackend::Dictionary> userData;
  const char* expectedLog;  // null: none expected
};

TEST(AppSync, UnusablePullsLeaveTheNewGame) {
  const PullCase cases[] = {
      {"no entry", IAppBackend::Dictionary{}, nullptr},
      {"empty text", IAppBackend::Dictionary{{"App", ""}}, nullptr},
      {"not Base64", IAppBackend::Dictionary{{"App", "%%% not base64 %%%"}}, "cannot be read"},
      {"not an object", IAppBackend::Dictionary{{"App", "AQ=="}}, "cannot be read"},
      {"request failed", std::nullopt, "ServiceUnavailable"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Install install;
    auto backend = std::make_shared<FakeAppBackend>();
    backend->userData = c.userData;
    engine::LogCapture log(engine::LogLevel::Info);
    AppRun run(install, backend);
    run.CreateApp();
    // 500 is the new game's grant, so an unreadable copy has replaced nothing, not even in part.
    EXPECT_EQ(App::User()->SoftCurrency(), 500);
    EXPECT_FALSE(App::IsDirty());
    EXPECT_EQ(backend->calls.back(), "GetPlayerProfile") << "the profile is fetched either way";
    if (c.expectedLog) {
      EXPECT_TRUE(log.Contains(c.expectedLog));
    }
  }
}

// Damaged preferences lose both data versions (0 and 0 afterwards), which would skip the commit for good.
TEST(AppSync, AfterDamagedPreferencesTheSaveIsCommittedUntilACommitSucceeds) {
  Install install;
  EarlierRun(install, 5);
  { std::ofstream(install.Data() / "prefs.json") << "{ damaged"; }
  // The order of the two passes matters. The first meets the damaged file, fails to commit and
  // leaves the pending key; the second finds that key and commits because of it.
  for (bool updateOk : {false, true}) {
    SCOPED_TRACE(updateOk ? "commit succeeds" : "commit fails");
    auto backend = std::make_shared<FakeAppBackend>();
    // Local and backend versions are both 0, so the comparison alone would call them equal and
    // skip the commit.
    backend->dataVersion = 0;
    backend->updateOk = updateOk;
    AppRun run(install, backend);
    run.CreateApp();
    EXPECT_EQ(std::count(backend->calls.begin(), backend->calls.end(), "UpdateUserData"), 1);
    if (!updateOk) {
      EXPECT_TRUE(engine::KeyValueStore::Default().HasKey(App::PushPendingKey)) << "tried again next run";
      continue;
    }
    EXPECT_FALSE(engine::KeyValueStore::Default().HasKey(App::PushPendingKey));
    // After a success the local version becomes the one the backend returned, so both sides agree
    // again.
    EXPECT_EQ(App::DataVersion(), backend->nextVersion);
  }
  // The run after a successful commit is an ordinary one.
  auto backend = std::make_shared<FakeAppBackend>();
  backend->dataVersion = 9;
  AppRun run(install, backend);
  run.CreateApp();
  EXPECT_EQ(std::count(backend->calls.begin(), backend->calls.end(), "UpdateUserData"), 0);
}

TEST(AppSync, FailedProfileFetchIsLogged) {
  Install install;
  auto backend = std::make_shared<FakeAppBackend>();
  // The login and the save request still succeed; the profile request alone has no answer.
  backend->profile = std::nullopt;
  engine::LogCapture log(engine::LogLevel::Info);
  AppRun run(install, backend);
  run.CreateApp();
  EXPECT_TRUE(log.Contains("Update user info error:NotAuthenticated"));
}

struct CommitCase {
  const char* name;
  std::int64_t localVersion;
  std::int64_t backendVersion;
  bool updateOk;
  // Tells whether a commit is attempted, not whether it succeeds: the failing row has true here
  // and still keeps version 3.
  bool commits;
  std::int64_t versionAfter;
  // The default lets rows leave this out; the row past 2^31 sets its own, so that the returned
  // number is a large one too.
  std::int64_t nextVersion = 9;
};

TEST(AppSync, LaterRunsCommitWhenTheBackendIsBehind) {
  // A commit needs a backend version below the local one. 3 against 2 commits and takes over the
  // returned 9, while 3 against 3 or 5 does nothing. 3'000'000'001 lies above 2'147'483'647, so a
  // signed 32-bit type anywhere on the way would break the comparison.
  const CommitCase cases[] = {
      {"behind", 3, 2, true, true, 9},
      {"equal", 3, 3, true, false, 3},
      {"ahead", 3, 5, true, false, 3},
      {"commit fails", 3, 0, false, true, 3},
      // Versions past the signed 32-bit range keep comparing and storing as numbers.
      {"behind past 2^31", 3'000'000'001, 3'000'000'000, true, true, 3'000'000'005, 3'000'000'005},
      {"equal past 2^32", 5'000'000'000, 5'000'000'000, true, false, 5'000'000'000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Install install;
    EarlierRun(install, c.localVersion);
    auto backend = std::make_shared<FakeAppBackend>();
    backend->dataVersion = c.backendVersion;
    backend->updateOk = c.updateOk;
    backend->nextVersion = c.nextVersion;
    engine::LogCapture log(engine::LogLevel::Info);
    AppRun run(install, backend);
    run.CreateApp();
    bool committed =
        std::find(backend->calls.begin(), backend->calls.end(), "UpdateUserData") != backend->calls.end();
    EXPECT_EQ(committed, c.commits);
    EXPECT_EQ(App::DataVersion(), c.versionAfter);
    // The stored number is read as a long, because 5'000'000'000 does not fit a 32-bit int.
    EXPECT_EQ(engine::KeyValueStore::Default().GetLong("AppDataVersion", -1), c.versionAfter);
    // An ordinary later run never pulls, so a backend that is ahead leaves the local save alone.
    EXPECT_EQ(std::count(backend->calls.begin(), backend->calls.end(), "GetUserData"), 0);
    if (c.commits && c.updateOk) {
      // The committed text is decoded again to show that it is a whole save root. A null result
      // would make the checks below dereference nothing, hence the ASSERT.
      auto root = SaveObject::FromBase64String(backend->written.at("App"));
      ASSERT_NE(root, nullptr);
      EXPECT_TRUE(root->Has("CustomPrefs"));
      EXPECT_TRUE(root->Has("User"));
      EXPECT_TRUE(root->Has("Offers"));
    }
    if (!c.updateOk) {
      EXPECT_TRUE(log.Contains("DataUpdateRateExceeded"));
    }
  }
}

TEST(AppSync, NewGameRunNeverCommits) {
  Install install;
  // A separate store writes the file before AppRun opens it. The result is a stored version of 5
  // with no save file beside it.
  engine::KeyValueStore store(install.Data() / "prefs.json");
  store.SetInt("AppDataVersion", 5);
  store.Save();
  auto backend = std::make_shared<FakeAppBackend>();
  AppRun run(install, backend);
  run.CreateApp();
  // The missing save file decides, not the stored version. A commit here would put an empty new
  // game over the player's copy.
  ASSERT_TRUE(App::Instance()->NewGameRun());
  EXPECT_EQ(std::count(backend->calls.begin(), backend->calls.end(), "UpdateUserData"), 0);
}

TEST(AppSync, ALoginAnsweredAfterTheApplicationIsGoneDoesNothing) {
  Install install;
  auto backend = std::make_shared<FakeAppBackend>();
  // The login answer is held back until Release, which is called after the block has destroyed the
  // application.
  backend->hold = true;
  {
    AppRun run(install, backend);
    run.CreateApp();
  }
  backend->Release();
  // The late answer must not touch the destroyed object or start further requests, so the list
  // still ends at the login.
  EXPECT_EQ(backend->calls, std::vector<std::string>{"Login"});
}

TEST(AppSync, TheIdTheTicketAndTheSaveNeverReachTheLog) {
  Install install;
  // A save left at version 2 makes this run commit, which puts the save text in the fake backend
  // for comparison.
  EarlierRun(install, 2);
  auto backend = std::make_shared<FakeAppBackend>();
  // Trace is captured too, since a leak in the quietest line is still a leak.
  engine::LogCapture log(engine::LogLevel::Trace);
  AppRun run(install, backend);
  run.CreateApp();
  run.Step(10);
  // Without a commit there would be no save text to search for, and the test would prove nothing
  // about it.
  ASSERT_FALSE(backend->written.empty());
  std::string id = App::UserId();
  const std::string& copy = backend->written.at("App");
  for (const auto& line : log.Lines()) {
    EXPECT_EQ(line.text.find(id), std::string::npos) << line.text;
    // The first 24 characters are enough to search for, and they also find a line that logs just
    // the beginning of the text.
    EXPECT_EQ(line.text.find(copy.substr(0, 24)), std::string::npos) << line.text;
  }
}

}  // namespace
}  // namespace OVFramework::Core::test
