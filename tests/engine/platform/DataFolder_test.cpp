/*
 * Checks where the data folder is, when it gets created, and how failures, disabled writes and
 * locking show up. The tests steer DataFolder through environment variables and SetOverride. Both
 * are shared by the whole process, so ScopedEnv puts variables back and the fixture clears the
 * override after each test. Path creates the folder on use and logs a failure, while Check hands
 * the reason to its caller as text.
 */
#include "engine/platform/DataFolder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/base/Log.h"
#include "engine/platform/Files.h"
#include "tests/engine/platform/TempFolder.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

// Sets or unsets an environment variable for the scope, restoring the previous value.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name(name) {
    // The old value is copied into a string before the variable is changed, because the pointer
    // from getenv may not stay valid after that.
    if (const char* old = ::getenv(name)) previous = old;
    // A null value means unset, which is different from setting an empty string.
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnv() {
    // A variable that did not exist before is removed again and not left behind as empty.
    if (previous) {
      ::setenv(name, previous->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }

 private:
  // Just the pointer is kept and the destructor still uses it, so the name must outlive this
  // object, as a string literal does.
  const char* name;
  std::optional<std::string> previous;
};

class DataFolderTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetConsole(false); }
  void TearDown() override {
    // An empty path removes the override, so the next test starts from the environment again.
    DataFolder::SetOverride({});
    Log::SetConsole(true);
  }
  test::TempFolder temp;
};

TEST_F(DataFolderTest, DefaultFollowsXdgThenHome) {
  const struct {
    const char* xdg;
    const char* home;
    fs::path expected;
  } cases[] = {
      {"/xdg/data", "/home/u", "/xdg/data/vardosk"},
      {nullptr, "/home/u", "/home/u/.local/share/vardosk"},
      {"", "/home/u", "/home/u/.local/share/vardosk"},
      {"relative/data", "/home/u", "/home/u/.local/share/vardosk"},  // XDG says ignore relative values
  };
  for (const auto& c : cases) {
    // Both guards live for one pass of the loop, so a case never sees the values of the one
    // before.
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(DataFolder::DefaultPath(), c.expected) << (c.xdg ? c.xdg : "(unset)");
  }
}

TEST_F(DataFolderTest, NoHomeAtAllFallsBackToTempWithError) {
  ScopedEnv xdg("XDG_DATA_HOME", nullptr);
  ScopedEnv home("HOME", nullptr);
  LogCapture log;
  fs::path path = DataFolder::DefaultPath();
  // The temporary folder differs between machines, so the test looks at the last part of the path
  // and at its being absolute.
  EXPECT_EQ(path.filename(), "vardosk");
  EXPECT_TRUE(path.is_absolute());
  EXPECT_TRUE(log.Contains("HOME", LogLevel::Error));
}

TEST_F(DataFolderTest, PathCreatesTheFolderOnFirstUse) {
  ScopedEnv xdg("XDG_DATA_HOME", temp.Path().c_str());
  // Shows that nothing has made the folder yet, so it must be Path that creates it.
  EXPECT_FALSE(fs::exists(temp / "vardosk"));
  EXPECT_EQ(DataFolder::Path(), temp / "vardosk");
  EXPECT_TRUE(fs::is_directory(temp / "vardosk"));
}

TEST_F(DataFolderTest, OverrideWinsAndIsCreated) {
  // setenv makes its own copy of the value, so it does not matter that this temporary path is gone
  // after the statement.
  ScopedEnv xdg("XDG_DATA_HOME", (temp / "xdg").c_str());
  // The slash at the end must not survive into the returned path, and the missing parent has to be
  // created as well.
  DataFolder::SetOverride(temp / "custom" / "nested/");
  EXPECT_EQ(DataFolder::Path(), temp / "custom" / "nested");
  EXPECT_TRUE(fs::is_directory(temp / "custom" / "nested"));
  // With an override set, the place named by the environment must not even be touched.
  EXPECT_FALSE(fs::exists(temp / "xdg"));

  DataFolder::SetOverride({});
  EXPECT_EQ(DataFolder::Path(), temp / "xdg" / "vardosk");
}

TEST_F(DataFolderTest, RelativeOverrideIsAnchoredWhenSet) {
  const fs::path previous = fs::current_path();
  fs::current_path(temp.Path());
  DataFolder::SetOverride("rel/data");
  // Moving back before Path is called shows that the relative path was resolved when it was set.
  // It also restores the working folder, which the whole process shares.
  fs::current_path(previous);
  EXPECT_EQ(DataFolder::Path(), temp / "rel" / "data");
}

TEST_F(DataFolderTest, UncreatableFolderIsLoggedOnceAndStillReturned) {
  // No folder can be created beneath a regular file, so this failure does not depend on
  // permissions.
  ASSERT_TRUE(Files::WriteAll(temp / "blocker", "a file where a folder should be"));
  DataFolder::SetOverride(temp / "blocker" / "data");
  LogCapture log;
  EXPECT_EQ(DataFolder::Path(), temp / "blocker" / "data");
  EXPECT_EQ(DataFolder::Path(), temp / "blocker" / "data");
  // Path was called twice but reports once, so code that asks for the path often does not flood
  // the log.
  EXPECT_EQ(log.Count("Cannot create the data folder"), 1);

  // A file at the folder's own path is just as bad.
  DataFolder::SetOverride(temp / "blocker");
  EXPECT_EQ(DataFolder::Path(), temp / "blocker");
  // Setting a new override allows one more report, which brings the total to 2.
  EXPECT_EQ(log.Count("Cannot create the data folder"), 2);
}

TEST_F(DataFolderTest, TheFolderIsCreatedForItsOwnerOnly) {
  DataFolder::SetOverride(temp / "fresh");
  // An empty answer means the folder is usable; Check has created it by then.
  ASSERT_EQ(DataFolder::Check(), "");
  auto perms = fs::status(temp / "fresh").permissions();
  // Masking leaves the group and other bits alone, so the test passes whatever the owner's bits
  // are, for example with mode 0700.
  EXPECT_EQ(perms & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
}

TEST_F(DataFolderTest, CheckSaysWhyAFolderCannotBeUsedWithoutLogging) {
  ASSERT_TRUE(Files::WriteAll(temp / "blocker", "a file where a folder should be"));
  struct Case {
    fs::path folder;
    const char* why;
  };
  const Case cases[] = {{temp / "blocker", "it is not a folder"},
                        {temp / "blocker" / "data", "it cannot be created"}};
  for (const auto& c : cases) {
    LogCapture log;
    DataFolder::SetOverride(c.folder);
    // Path is called right after this and must stay silent too: Check has already handed over the
    // reason, and a log line would report it twice.
    EXPECT_EQ(DataFolder::Check(), c.why) << c.folder;
    (void)DataFolder::Path();
    EXPECT_TRUE(log.Lines().empty()) << c.folder << ": the caller reports it";
  }
  DataFolder::SetOverride(temp / "ok");
  EXPECT_EQ(DataFolder::Check(), "");
}

TEST_F(DataFolderTest, DisabledWritesAreSkippedQuietlyOnlyInsideTheFolder) {
  DataFolder::SetOverride(temp / "data");
  ASSERT_EQ(DataFolder::Check(), "");
  // From here on, writes at any depth under the data folder return false without a log entry,
  // while files elsewhere are written as usual.
  DataFolder::SetWritesDisabled(true);
  LogCapture log;
  EXPECT_FALSE(Files::WriteAtomic(temp / "data" / "prefs.json", "x"));
  EXPECT_FALSE(Files::WriteAll(temp / "data" / "sub" / "log.jsonl", "x"));
  EXPECT_TRUE(Files::WriteAll(temp / "elsewhere", "x"));
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_FALSE(fs::exists(temp / "data" / "prefs.json"));
  DataFolder::SetWritesDisabled(false);
  // The same write that was refused now succeeds, so the switch was the reason for the refusal.
  EXPECT_TRUE(Files::WriteAtomic(temp / "data" / "prefs.json", "x"));
}

TEST_F(DataFolderTest, OneHolderOfAFolderAtATime) {
  std::string error;
  auto first = DataFolderLock::Acquire(temp.Path(), &error);
  ASSERT_NE(first, nullptr) << error;
  // flock locks belong to the open file, so a second open in this process is refused like another copy.
  EXPECT_EQ(DataFolderLock::Acquire(temp.Path(), &error), nullptr);
  // The error text lets a caller tell a folder that is in use from one that could not be locked
  // for another reason.
  EXPECT_EQ(error, DataFolderLock::kHeld);
  // The lock lasts as long as this object, so destroying it is what frees the folder for the next
  // Acquire.
  first.reset();
  EXPECT_NE(DataFolderLock::Acquire(temp.Path(), &error), nullptr) << "released with its holder";
}

}  // namespace
}  // namespace engine
