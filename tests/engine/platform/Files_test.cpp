/*
 * Runs the Files functions against a real temporary folder and compares the result on disk, the
 * return value and the log. Reads report failure as an empty optional, and writes and folder
 * operations as false, with an explanation in the log for the failures whose log is checked. Much
 * of the testing is about WriteAtomic, which writes a temporary file beside the target and renames
 * it over the target, so the tests look at what is left in the folder as well as at the contents.
 * The SafeJoin tests at the end work on path text alone and need no folder.
 */
#include "engine/platform/Files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "engine/base/Log.h"
#include "tests/engine/platform/TempFolder.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetConsole(false); }
  void TearDown() override { Log::SetConsole(true); }
  test::TempFolder temp;
};

// All 256 byte values in order, NUL included, followed by line ends in several combinations: 260
// bytes that would change under text-mode translation or be cut short by C string handling.
std::string EveryByte() {
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<char>(i));
  bytes += "\r\n\n\r";  // no newline translation either way
  return bytes;
}

TEST_F(FilesTest, WriteThenReadIsByteExact) {
  const std::string bytes = EveryByte();
  ASSERT_TRUE(Files::WriteAll(temp / "plain.bin", bytes));
  ASSERT_TRUE(Files::WriteAtomic(temp / "atomic.bin", bytes));
  // ReadAll returns an optional. Comparing it with a string is true only if it holds a value and
  // that value is equal, so a failed read fails here too.
  EXPECT_EQ(Files::ReadAll(temp / "plain.bin"), bytes);
  EXPECT_EQ(Files::ReadAll(temp / "atomic.bin"), bytes);

  auto asBytes = Files::ReadAllBytes(temp / "atomic.bin");
  ASSERT_TRUE(asBytes.has_value());
  EXPECT_EQ(std::string(asBytes->begin(), asBytes->end()), bytes);

  // The byte-span overloads write the same thing.
  ASSERT_TRUE(Files::WriteAtomic(temp / "span.bin", *asBytes));
  EXPECT_EQ(Files::ReadAll(temp / "span.bin"), bytes);
}

TEST_F(FilesTest, EmptyFileReadsAsEmptyNotAsFailure) {
  ASSERT_TRUE(Files::WriteAll(temp / "empty", ""));
  // An optional holding an empty string is not equal to nullopt, which is how a caller tells an
  // empty file from one that could not be read.
  EXPECT_EQ(Files::ReadAll(temp / "empty"), std::string());
  EXPECT_EQ(Files::ReadAllBytes(temp / "empty"), std::vector<std::uint8_t>());
}

TEST_F(FilesTest, ReadFailuresAreLoggedNotThrown) {
  fs::create_directory(temp / "folder");
  for (const fs::path& path : {temp / "missing", temp / "folder", temp / "missing" / "child"}) {
    // A new capture for each path, so that every path has to be named in an error of its own.
    LogCapture log;
    EXPECT_EQ(Files::ReadAll(path), std::nullopt) << path;
    EXPECT_EQ(Files::ReadAllBytes(path), std::nullopt) << path;
    EXPECT_TRUE(log.Contains(path.string(), LogLevel::Error)) << path;
  }
}

TEST_F(FilesTest, WriteAllIntoMissingFolderFails) {
  LogCapture log;
  EXPECT_FALSE(Files::WriteAll(temp / "no" / "file", "x"));
  EXPECT_FALSE(Files::WriteAtomic(temp / "no" / "file", "x"));
  EXPECT_TRUE(log.Contains("Could not write", LogLevel::Error));
  // The failed writes must not have created the parent folder on the way.
  EXPECT_FALSE(fs::exists(temp / "no"));
}

TEST_F(FilesTest, WriteDurableReplacesInPlaceAndFolderSyncReportsFailure) {
  fs::path file = temp.Path() / "save.bin";
  ASSERT_TRUE(Files::WriteDurable(file, std::string_view("first")));
  // Shorter than the first contents on purpose: overwriting without truncation would leave
  // "2ndst".
  ASSERT_TRUE(Files::WriteDurable(file, std::string_view("2nd")));
  EXPECT_EQ(Files::ReadAll(file).value_or(""), "2nd");
  EXPECT_FALSE(fs::exists(file.string() + ".tmp")) << "no temporary file";
  EXPECT_TRUE(Files::SyncFolder(temp.Path()));
  EXPECT_FALSE(Files::WriteDurable(temp.Path() / "missing" / "x", std::string_view("x")));
  EXPECT_FALSE(Files::SyncFolder(temp.Path() / "missing"));
}

TEST_F(FilesTest, WriteAtomicReplacesAndLeavesNoTemp) {
  const fs::path target = temp / "save.json";
  ASSERT_TRUE(Files::WriteAll(target, "old contents that are longer"));
  ASSERT_TRUE(Files::WriteAtomic(target, "new"));
  EXPECT_EQ(Files::ReadAll(target), "new");
  EXPECT_FALSE(fs::exists(temp / "save.json.tmp"));

  // A temp of that name (a crash of an earlier build) is not in the way.
  ASSERT_TRUE(Files::WriteAll(temp / "save.json.tmp", "stale"));
  ASSERT_TRUE(Files::WriteAtomic(target, "newer"));
  EXPECT_EQ(Files::ReadAll(target), "newer");
}

TEST_F(FilesTest, WriteAtomicFailingRenameRemovesTempAndKeepsTarget) {
  // A non-empty folder at the target makes the final rename fail after the temp was fully written.
  const fs::path target = temp / "busy";
  // A file cannot be renamed over a folder.
  fs::create_directory(target);
  ASSERT_TRUE(Files::WriteAll(target / "inside", "keep"));

  LogCapture log;
  EXPECT_FALSE(Files::WriteAtomic(target, "payload"));
  EXPECT_TRUE(log.Contains("replace", LogLevel::Error));
  EXPECT_FALSE(fs::exists(temp / "busy.tmp"));
  EXPECT_EQ(Files::ReadAll(target / "inside"), "keep");
}

TEST_F(FilesTest, WriteAtomicUsesATempOfItsOwnAndLeavesForeignOnesAlone) {
  const fs::path target = temp / "prefs";
  ASSERT_TRUE(Files::WriteAll(target, "old"));
  fs::create_directory(temp / "prefs.tmp");  // another writer's (or a stale) temp: not ours
  LogCapture log(LogLevel::Warning);
  EXPECT_TRUE(Files::WriteAtomic(target, "new"));
  EXPECT_TRUE(Files::WriteAtomic(target, "newer"));
  EXPECT_EQ(Files::ReadAll(target), "newer");
  // The foreign "prefs.tmp" must not cause even a warning, since it takes no part in these writes.
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_TRUE(fs::is_directory(temp / "prefs.tmp"));
  int entries = 0;
  for ([[maybe_unused]] auto& e : fs::directory_iterator(temp.Path())) ++entries;
  // The two entries are "prefs" and the foreign "prefs.tmp" folder.
  EXPECT_EQ(entries, 2) << "no temp of ours is left behind";
}

// A writer killed before its rename leaves "<file>.<pid>-<n>.tmp"; without a sweep one piles up per crash.
TEST_F(FilesTest, WriteAtomicRemovesTempsOfDeadWritersOnly) {
  const fs::path target = temp / "prefs.json";
  // Above the kernel's largest pid (2^22): no such process.
  const std::string dead = "prefs.json.4194999-3.tmp";
  // Carries the id of this running process, so it could belong to a write still going on in
  // another thread and has to stay.
  const std::string mine = "prefs.json." + std::to_string(::getpid()) + "-999999.tmp";
  // Each name misses one condition for removal: its process is alive, the part after the hyphen is
  // no number, that part is absent, the process id is absent too, or it belongs to another target.
  // The last one is this process's own.
  const std::string keep[] = {"prefs.json." + std::to_string(::getppid()) + "-1.tmp",  // alive
                              "prefs.json.4194999-x.tmp",
                              "prefs.json.4194999.tmp",
                              "prefs.json.tmp",
                              "other.json.4194999-3.tmp",
                              mine};
  ASSERT_TRUE(Files::WriteAll(temp / dead, "cut short"));
  for (const auto& name : keep) ASSERT_TRUE(Files::WriteAll(temp / name, "not stale"));
  // Its process id is also above the largest possible one, so being a folder is the only thing
  // that protects it.
  fs::create_directory(temp / "prefs.json.4194998-1.tmp");  // a folder is never ours
  // The sweep is part of an ordinary WriteAtomic to the same target; there is no separate call for
  // it.
  ASSERT_TRUE(Files::WriteAtomic(target, "new"));
  EXPECT_FALSE(fs::exists(temp / dead));
  for (const auto& name : keep) EXPECT_TRUE(fs::exists(temp / name)) << name;
  EXPECT_TRUE(fs::is_directory(temp / "prefs.json.4194998-1.tmp"));
  EXPECT_EQ(Files::ReadAll(target), "new");
}

TEST_F(FilesTest, NewFilesAreReadableByTheirOwnerOnly) {
  ASSERT_TRUE(Files::WriteAll(temp / "a", "x"));
  ASSERT_TRUE(Files::WriteAtomic(temp / "b", "x"));
  ASSERT_TRUE(Files::WriteDurable(temp / "c", std::string_view("x")));
  for (const char* name : {"a", "b", "c"}) {
    auto perms = fs::status(temp / name).permissions();
    // Masks out the owner's bits, so only access for the group or for others makes this fail.
    EXPECT_EQ(perms & (fs::perms::group_all | fs::perms::others_all), fs::perms::none) << name;
  }
}

TEST_F(FilesTest, FolderAndFileManagement) {
  const fs::path nested = temp / "a" / "b" / "c";
  EXPECT_TRUE(Files::CreateFolders(nested));
  EXPECT_TRUE(Files::CreateFolders(nested));  // already there
  EXPECT_TRUE(fs::is_directory(nested));
  EXPECT_TRUE(Files::Exists(nested));

  ASSERT_TRUE(Files::WriteAll(temp / "file", "x"));
  {
    LogCapture log;
    // First a regular file stands where the folder should go, then where its parent should be.
    // Each failed call logs one line, which gives the count of 2.
    EXPECT_FALSE(Files::CreateFolders(temp / "file"));
    EXPECT_FALSE(Files::CreateFolders(temp / "file" / "sub"));
    EXPECT_EQ(log.Count("Could not create folder"), 2);
  }

  ASSERT_TRUE(Files::WriteAll(temp / "to", "replaced"));
  // The target already exists, and the rename replaces it without complaint.
  EXPECT_TRUE(Files::Rename(temp / "file", temp / "to"));
  EXPECT_EQ(Files::ReadAll(temp / "to"), "x");
  EXPECT_FALSE(Files::Exists(temp / "file"));
  {
    LogCapture log;
    // The source was moved away just above, so this rename has nothing to work on.
    EXPECT_FALSE(Files::Rename(temp / "file", temp / "elsewhere"));
    EXPECT_TRUE(log.Contains("Could not rename", LogLevel::Error));
  }

  EXPECT_TRUE(Files::Delete(temp / "to"));
  EXPECT_FALSE(Files::Exists(temp / "to"));
  EXPECT_TRUE(Files::Delete(temp / "to"));  // nothing there is not an error
  {
    LogCapture log;
    // "a" still contains "b/c". Delete has to refuse and leave the whole tree as it was.
    EXPECT_FALSE(Files::Delete(temp / "a"));  // never recursive
    EXPECT_TRUE(fs::is_directory(nested));
    EXPECT_TRUE(log.Contains("Could not delete", LogLevel::Error));
  }
}

TEST_F(FilesTest, CreationTimeIsNearNowForNewFile) {
  // Filesystem clocks tick coarser than system_clock; a wide window still catches unit or epoch mistakes.
  const auto before = std::chrono::system_clock::now() - std::chrono::seconds(5);
  ASSERT_TRUE(Files::WriteAll(temp / "new", "x"));
  const auto after = std::chrono::system_clock::now() + std::chrono::seconds(5);
  auto created = Files::CreationTime(temp / "new");
  ASSERT_TRUE(created.has_value());
  EXPECT_GT(*created, before);
  EXPECT_LT(*created, after);

  LogCapture log;
  EXPECT_EQ(Files::CreationTime(temp / "missing"), std::nullopt);
  EXPECT_TRUE(log.Contains("creation time", LogLevel::Warning));
}

TEST(FilesSafeJoin, AcceptsPathsThatStayUnderRoot) {
  // These tests have no fixture, so each switches the console off and on again itself.
  Log::SetConsole(false);
  // The test does not create this folder: the expected results follow from the text of the path.
  // For "a/b/../../c" the depth goes 1, 2, 1, 0 and never below the root, which leaves "c". Only a
  // part that is exactly ".." steps up, so "..." and "..name" are ordinary names, and so is one
  // with a backslash.
  const fs::path root = "/data/root";
  const struct {
    std::string_view relative;
    fs::path expected;
  } cases[] = {
      {"save.json", root / "save.json"}, {"slots/1/save.json", root / "slots" / "1" / "save.json"},
      {"./a//b/", root / "a" / "b"},     {"a/../b", root / "b"},
      {"a/b/../../c", root / "c"},       {"...", root / "..."},
      {"..name", root / "..name"},       {"back\\slash", root / "back\\slash"},
  };
  for (const auto& c : cases) {
    LogCapture log;
    EXPECT_EQ(Files::SafeJoin(root, c.relative), c.expected) << c.relative;
    EXPECT_TRUE(log.Lines().empty()) << c.relative;
  }
  Log::SetConsole(true);
}

TEST(FilesSafeJoin, RefusesPathsThatEscapeOrAreMalformed) {
  Log::SetConsole(false);
  using namespace std::string_view_literals;
  // "a/../../x" goes to depth 1, back to 0 and then above the root. "a/.." and "." stay inside but
  // name the root itself, which is refused as well. The sv suffix keeps the bytes from the NUL
  // onward, which a C string would lose.
  const std::string_view cases[] = {
      ""sv,     "/etc/passwd"sv, "//server/share"sv, ".."sv,   "../x"sv, "a/../../x"sv, "a/b/../../../x"sv,
      "./.."sv, "."sv,           "a/.."sv,           "a\0b"sv, "\0"sv,
  };
  for (std::string_view relative : cases) {
    LogCapture log;
    EXPECT_EQ(Files::SafeJoin("/data/root", relative), std::nullopt) << fs::path(std::string(relative));
    EXPECT_TRUE(log.Contains("Refused path", LogLevel::Warning)) << fs::path(std::string(relative));
  }
  {
    LogCapture log;
    Files::SafeJoin("/data/root", "a\0b"sv);
    // One refusal gives exactly one log line, with the NUL written out as the four characters
    // \x00.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].text.find("a\\x00b"), std::string::npos) << "NUL must be escaped in the log";
  }
  Log::SetConsole(true);
}

}  // namespace
}  // namespace engine
