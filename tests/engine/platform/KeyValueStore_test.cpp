/*
 * Runs the preference store against real files in a temporary folder. Most tests set values, let
 * Save or the store's destructor write them, then open another store on the same path, so what
 * they read back has come from disk. Others plant a missing, damaged or oversized file first and
 * check what loading makes of it. The last two cover the process-wide default store, which is
 * static state and has to be put back for later tests.
 */
#include "engine/platform/KeyValueStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>

#include "engine/base/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Files.h"
#include "tests/engine/platform/TempFolder.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

class KeyValueStoreTest : public ::testing::Test {
 protected:
  // Several tests provoke errors on purpose, so console output is off while they run. TearDown
  // turns it on again even when an ASSERT ends the test early.
  void SetUp() override { Log::SetConsole(false); }
  void TearDown() override { Log::SetConsole(true); }
  test::TempFolder temp;
  // Members are initialised in declaration order, so temp must stay above this line: the path is
  // built from it.
  fs::path file = temp / "prefs.json";
};

TEST_F(KeyValueStoreTest, ValuesSurviveSaveAndReload) {
  // Quotes, a three-byte UTF-8 character, a newline and a tab all have to come back unchanged from
  // the JSON text.
  const std::string text = "Spieler \"eins\" \xE2\x9C\x93\n\ttab";
  {
    KeyValueStore store(file);
    store.SetInt("max", std::numeric_limits<int>::max());
    store.SetInt("min", std::numeric_limits<int>::min());
    store.SetFloat("sensitivity", 0.1f);
    // The smallest positive float, about 1.4e-45, would read back as 0 if it were written with too
    // few digits or in fixed notation.
    store.SetFloat("tiny", std::numeric_limits<float>::denorm_min());
    store.SetString("name", text);
    store.SetString("empty", "");
    store.SetInt("", 7);  // empty key is a key like any other
    EXPECT_TRUE(store.HasUnsavedChanges());
    ASSERT_TRUE(store.Save());
    EXPECT_FALSE(store.HasUnsavedChanges());
    EXPECT_FALSE(fs::exists(temp / "prefs.json.tmp"));
  }
  KeyValueStore reloaded(file);
  EXPECT_EQ(reloaded.GetInt("max"), std::numeric_limits<int>::max());
  EXPECT_EQ(reloaded.GetInt("min"), std::numeric_limits<int>::min());
  EXPECT_EQ(reloaded.GetFloat("sensitivity"), 0.1f);  // exact, not approximately
  EXPECT_EQ(reloaded.GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
  EXPECT_EQ(reloaded.GetString("name"), text);
  EXPECT_TRUE(reloaded.HasKey("empty"));
  // The fallback differs from the stored value, so a lost key could not pass as a stored empty
  // string.
  EXPECT_EQ(reloaded.GetString("empty", "default"), "");
  EXPECT_EQ(reloaded.GetInt(""), 7);
  EXPECT_FALSE(reloaded.HasUnsavedChanges());
}

TEST_F(KeyValueStoreTest, ValuesKeepTheirType) {
  KeyValueStore store(file);
  store.SetInt("i", 3);
  store.SetFloat("f", 2.5f);
  // Text made of digits shows that nothing is parsed on reading: GetInt must return its fallback,
  // not 12.
  store.SetString("s", "12");

  // The fallbacks differ from what a conversion would give. Turning the stored 3 into a float
  // would yield 3.0, while a type mismatch yields -1.0.
  EXPECT_EQ(store.GetFloat("i", -1.0f), -1.0f);
  EXPECT_EQ(store.GetString("i", "def"), "def");
  EXPECT_EQ(store.GetInt("f", -1), -1);
  EXPECT_EQ(store.GetString("f", "def"), "def");
  EXPECT_EQ(store.GetInt("s", -1), -1);
  EXPECT_EQ(store.GetFloat("s", -1.0f), -1.0f);
  EXPECT_EQ(store.GetInt("absent", 42), 42);

  // Setting another type replaces the value and its type.
  store.SetString("i", "now text");
  EXPECT_EQ(store.GetInt("i", -1), -1);
  EXPECT_EQ(store.GetString("i"), "now text");

  // The types survive the file too.
  ASSERT_TRUE(store.Save());
  KeyValueStore reloaded(file);
  EXPECT_EQ(reloaded.GetInt("s", -1), -1);
  EXPECT_EQ(reloaded.GetString("s"), "12");
  EXPECT_EQ(reloaded.GetInt("f", -1), -1);
  EXPECT_EQ(reloaded.GetFloat("f"), 2.5f);
}

TEST_F(KeyValueStoreTest, LongsPastTheIntRangeSurviveAndIntsReadAsLongs) {
  // An int ends at 2,147,483,647. Cut to 32 bits this value would become 705,032,704, so GetInt
  // returning its fallback shows that the range is checked rather than the bits truncated.
  const std::int64_t big = 5'000'000'000;
  {
    KeyValueStore store(file);
    store.SetLong("big", big);
    store.SetLong("small", 7);
    store.SetInt("old", -3);
    ASSERT_TRUE(store.Save());
  }
  KeyValueStore store(file);
  EXPECT_EQ(store.GetLong("big"), big);
  EXPECT_EQ(store.GetInt("big", -1), -1) << "does not fit an int";
  EXPECT_EQ(store.GetInt("small"), 7) << "a long that fits reads as an int";
  EXPECT_EQ(store.GetLong("old"), -3);
  EXPECT_EQ(store.GetLong("missing", 11), 11);
  // Integer widths convert into each other where the value fits, but an integer is still not
  // readable as a float.
  EXPECT_EQ(store.GetFloat("big", 0.5f), 0.5f);
}

TEST_F(KeyValueStoreTest, DeletionsArePersisted) {
  {
    KeyValueStore store(file);
    store.SetInt("a", 1);
    store.SetInt("b", 2);
    ASSERT_TRUE(store.Save());
    // The deletions come after the explicit Save, so only the destructor at the end of this scope
    // can carry them to disk. Removing a key that was never set is harmless.
    store.DeleteKey("a");
    store.DeleteKey("never-set");
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_TRUE(store.HasKey("b"));
  }  // destructor flushes
  {
    KeyValueStore store(file);
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(store.GetInt("b"), 2);
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("b"));
  }
  KeyValueStore store(file);
  EXPECT_FALSE(store.HasKey("b"));
}

TEST_F(KeyValueStoreTest, WritesOnlyWhenSomethingChanged) {
  {
    KeyValueStore store(file);
    // Reading an absent key must not insert it, and deleting from an empty store is not a change.
    // Otherwise the destructor would write a file here.
    EXPECT_EQ(store.GetInt("x"), 0);
    store.DeleteKey("x");
    store.DeleteAll();
    EXPECT_FALSE(store.HasUnsavedChanges());
  }
  EXPECT_FALSE(fs::exists(file)) << "an untouched store must not create a file";

  {
    KeyValueStore store(file);
    store.SetInt("x", 1);
  }
  ASSERT_TRUE(fs::exists(file));
  KeyValueStore store(file);
  store.SetInt("x", 1);  // same value
  EXPECT_FALSE(store.HasUnsavedChanges());
  // The comparison covers type as well as value: int 1 to float 1.0 must reach the file, or the
  // next GetFloat would return its fallback.
  store.SetFloat("x", 1.0f);  // same number, other type: a change
  EXPECT_TRUE(store.HasUnsavedChanges());
  store.SetFloat("x", 2.0f);
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(KeyValueStore(file).GetFloat("x"), 2.0f);
}

TEST_F(KeyValueStoreTest, SaveCreatesMissingFolder) {
  KeyValueStore store(temp / "not" / "yet" / "prefs.json");
  store.SetInt("x", 1);
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(KeyValueStore(temp / "not" / "yet" / "prefs.json").GetInt("x"), 1);
}

TEST_F(KeyValueStoreTest, FailedSaveKeepsChangesPending) {
  // A regular file stands where the store needs a folder, so the folder cannot be created and Save
  // has to fail.
  ASSERT_TRUE(Files::WriteAll(temp / "blocker", "x"));
  LogCapture log;
  KeyValueStore store(temp / "blocker" / "prefs.json");
  store.SetInt("x", 1);
  EXPECT_FALSE(store.Save());
  // The change must stay pending after a failure so that a later Save can try again.
  EXPECT_TRUE(store.HasUnsavedChanges());
  EXPECT_EQ(store.GetInt("x"), 1);
  EXPECT_TRUE(log.Contains("blocker", LogLevel::Error));
}

TEST_F(KeyValueStoreTest, AnOversizedFileIsDamageAndIsNotReadWhole) {
  {
    std::ofstream out(file);
    // The JSON is well formed and 5 MiB long, so its size is the one reason to reject it. The
    // enclosing block closes the stream, which flushes the text before the store opens the file.
    out << R"({"format": 1, "values": {"k": {"type": "string", "value": ")";
    out << std::string(5u << 20, 'x') << R"("}}})";
  }
  LogCapture log;
  KeyValueStore store(file);
  EXPECT_TRUE(store.LoadedDamaged());
  EXPECT_FALSE(store.HasKey("k"));
  EXPECT_TRUE(log.Contains("larger than 4 MiB", LogLevel::Error));
  EXPECT_TRUE(fs::exists(temp / "prefs.json.damaged"));
  KeyValueStore fine(temp / "other.json");
  EXPECT_FALSE(fine.LoadedDamaged()) << "a missing file is a first run, not damage";
}

TEST_F(KeyValueStoreTest, RefusesValuesJsonCannotHold) {
  KeyValueStore store(file);
  store.SetFloat("f", 1.5f);
  store.SetString("s", "ok");
  // The capture starts after the valid values are set. Four refusals follow: NaN, infinity, a
  // string that is not UTF-8, and a key ending in the first byte of an unfinished two-byte
  // sequence.
  LogCapture log(LogLevel::Warning);
  store.SetFloat("f", std::numeric_limits<float>::quiet_NaN());
  store.SetFloat("f", std::numeric_limits<float>::infinity());
  store.SetString("s", "bad \xFF\xFE");
  store.SetInt("bad key \xC3", 1);
  EXPECT_EQ(log.Count("Preference"), 4);
  // A refused value leaves the earlier one in place instead of clearing the key.
  EXPECT_EQ(store.GetFloat("f"), 1.5f);
  EXPECT_EQ(store.GetString("s"), "ok");
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(KeyValueStore(file).GetFloat("f"), 1.5f);
}

TEST_F(KeyValueStoreTest, DamagedFileIsKeptAsideAndStoreStartsEmpty) {
  // The cases run from broken syntax through wrong structure to single bad entries. In the numeric
  // ones, 4294967296 is 2^32 and would wrap to 0 in a 32-bit int, and 1e300 lies far above the
  // largest float, about 3.4e38.
  const std::string cases[] = {
      "{ not json",
      "",
      "[1, 2]",
      R"({"values": {}})",                // no format
      R"({"format": 99, "values": {}})",  // newer layout
      R"({"format": 1})",                 // no values
      R"({"format": 1, "values": []})",
      R"({"format": 1, "values": {"k": 3}})",  // untyped
      R"({"format": 1, "values": {"k": {"type": "bool", "value": true}}})",
      R"({"format": 1, "values": {"k": {"type": "int", "value": "3"}}})",
      R"({"format": 1, "values": {"k": {"type": "int", "value": 1.5}}})",
      R"({"format": 1, "values": {"k": {"type": "int", "value": 4294967296}}})",
      R"({"format": 1, "values": {"k": {"type": "float", "value": 1e300}}})",
      R"({"format": 1, "values": {"ok": {"type": "int", "value": 1}, "k": {"type": 5, "value": 1}}})",
  };
  const fs::path aside = temp / "prefs.json.damaged";
  // Each round moves its file to the same aside path, so a newer damaged file has to replace the
  // copy left by the round before.
  for (const std::string& contents : cases) {
    SCOPED_TRACE(contents);
    ASSERT_TRUE(Files::WriteAll(file, contents));
    LogCapture log;
    KeyValueStore store(file);
    EXPECT_TRUE(log.Contains("damaged", LogLevel::Error));
    EXPECT_FALSE(store.HasKey("k"));
    EXPECT_FALSE(store.HasKey("ok")) << "a partly valid file still starts empty";
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(Files::ReadAll(aside), contents);

    // Saving fresh preferences does not touch the damaged copy.
    store.SetInt("fresh", 1);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(Files::ReadAll(aside), contents);
    // Save left nothing pending, so the store's destructor at the end of this round does not write
    // the file again.
    fs::remove(file);
  }
}

TEST_F(KeyValueStoreTest, UnreadableFileIsKeptAside) {
  // The file inside lets the test see that the directory is moved aside with its contents. The
  // move also frees the path, which the Save below depends on.
  fs::create_directory(file);  // something that exists but cannot be read as a file
  ASSERT_TRUE(Files::WriteAll(file / "inside", "x"));
  LogCapture log;
  KeyValueStore store(file);
  EXPECT_TRUE(log.Contains("damaged (unreadable)", LogLevel::Error));
  EXPECT_EQ(Files::ReadAll(temp / "prefs.json.damaged" / "inside"), "x");
  store.SetInt("x", 1);
  EXPECT_TRUE(store.Save());
}

TEST_F(KeyValueStoreTest, MissingFileIsAQuietFirstRun) {
  LogCapture log(LogLevel::Warning);
  KeyValueStore store(file);
  EXPECT_FALSE(store.HasKey("anything"));
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(KeyValueStoreTest, DefaultIsReplaceableAndLazilyCreatedInDataFolder) {
  auto custom = std::make_unique<KeyValueStore>(temp / "custom.json");
  // The raw pointer is taken before the move, because custom is null afterwards and the test
  // compares identity.
  KeyValueStore* customPtr = custom.get();
  KeyValueStore::SetDefault(std::move(custom));
  EXPECT_EQ(&KeyValueStore::Default(), customPtr);
  KeyValueStore::Default().SetInt("volume", 80);

  // The override must be in place before the next Default() call, since that call creates the
  // store and fixes its path.
  DataFolder::SetOverride(temp / "data");
  KeyValueStore::SetDefault(nullptr);  // saves the replaced store
  EXPECT_EQ(KeyValueStore(temp / "custom.json").GetInt("volume"), 80);

  KeyValueStore& lazy = KeyValueStore::Default();
  EXPECT_EQ(lazy.File(), temp / "data" / "prefs.json");
  EXPECT_EQ(&KeyValueStore::Default(), &lazy);
  lazy.SetString("last", "server");
  // Replacing the default writes its pending change, so the check below can read it from disk. The
  // reference lazy must not be used after this.
  KeyValueStore::SetDefault(nullptr);
  EXPECT_EQ(KeyValueStore(temp / "data" / "prefs.json").GetString("last"), "server");
  // The override is static and points into this test's temporary folder, so leaving it set would
  // affect later tests.
  DataFolder::SetOverride({});
}

TEST_F(KeyValueStoreTest, DefaultIsSavedAtProcessExit) {
  // "fast" forks without re-running the test, so the child writes into this test's folder.
  GTEST_FLAG_SET(death_test_style, "fast");
  // The body runs in a child process whose memory the parent never sees, so the file is the only
  // evidence. std::exit runs static destructors and exit handlers but does not unwind the stack,
  // so the store has to be saved by that route.
  EXPECT_EXIT(
      {
        KeyValueStore::SetDefault(std::make_unique<KeyValueStore>(file));
        KeyValueStore::Default().SetInt("kills", 12);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(KeyValueStore(file).GetInt("kills"), 12);
}

}  // namespace
}  // namespace engine
