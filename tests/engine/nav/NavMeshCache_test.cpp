/*
 * Exercises NavMeshCache against a real temporary folder. LoadOrBake returns the mesh and reports
 * through an outcome whether it was baked, reused from the file, baked again for changed input, or
 * repaired after damage. Tests compare that outcome, the mesh bytes and the file on disk.
 */
#include "engine/nav/NavMeshCache.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/base/Log.h"
#include "tests/engine/nav/TestLevels.h"

namespace engine {
namespace {

using test::Soup;
namespace fs = std::filesystem;

class NavMeshCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep test runs going on at the same time out of each
    // other's folders.
    folder = fs::temp_directory_path() / ("vardosk-nav-" + std::to_string(getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier run with the same process id may have left, so the first load finds
    // no file.
    fs::remove_all(folder);
    level.Floor(-10, -10, 10, 10);
    level.Box({-2, 0, -2}, {2, 2, 2});
  }
  void TearDown() override { fs::remove_all(folder); }

  std::shared_ptr<NavMeshData> Load(const Soup& soup, NavMeshCacheOutcome& outcome,
                                    const NavMeshBuildSettings& settings = {}) {
    // A new cache object for each call, so a reused mesh can only have come from the file.
    NavMeshCache cache(folder / "cache");
    return cache.LoadOrBake("Levels/Depot", settings, soup.vertices, soup.triangles, &outcome);
  }
  // The slash in the scene name becomes a subfolder below the cache folder.
  fs::path File() const { return folder / "cache" / "Levels" / "Depot.navmesh"; }

  fs::path folder;
  Soup level;
};

TEST_F(NavMeshCacheTest, ReusesTheFileUntilTheGeometryOrSettingsChange) {
  NavMeshCacheOutcome outcome;
  auto first = Load(level, outcome);
  ASSERT_TRUE(first);
  EXPECT_EQ(outcome, NavMeshCacheOutcome::Baked);
  ASSERT_TRUE(fs::exists(File()));

  auto again = Load(level, outcome);
  ASSERT_TRUE(again);
  EXPECT_EQ(outcome, NavMeshCacheOutcome::Reused);
  EXPECT_TRUE(std::ranges::equal(again->Bytes(), first->Bytes()));

  // The same triangles with some vertices moved, so noticing the change takes more than comparing
  // counts.
  Soup moved = level;
  for (auto& v : moved.vertices)
    if (v.y > 1) v.x += 3;  // the box's top moves
  auto rebuilt = Load(moved, outcome);
  ASSERT_TRUE(rebuilt);
  // Rebaked means that a sound file was there but for other input; Baked above means that there
  // was no file.
  EXPECT_EQ(outcome, NavMeshCacheOutcome::Rebaked);
  EXPECT_FALSE(std::ranges::equal(rebuilt->Bytes(), first->Bytes()));
  Load(moved, outcome);
  EXPECT_EQ(outcome, NavMeshCacheOutcome::Reused);

  NavMeshBuildSettings wider;
  wider.agentRadius = 0.8f;
  Load(moved, outcome, wider);
  EXPECT_EQ(outcome, NavMeshCacheOutcome::Rebaked);
}

TEST_F(NavMeshCacheTest, DamagedFileIsLoggedAndRebaked) {
  struct Case {
    const char* name;
    std::function<void(std::string&)> damage;
  };
  // Damage of different depth: some of it shows in the length or the header, but the flipped
  // payload byte leaves both intact and can be found only by checking the content.
  const Case cases[] = {
      {"empty", [](std::string& b) { b.clear(); }},
      {"truncated header", [](std::string& b) { b.resize(20); }},
      {"truncated payload", [](std::string& b) { b.resize(b.size() - 100); }},
      {"flipped payload byte", [](std::string& b) { b[b.size() / 2] ^= 0x40; }},
      {"wrong magic", [](std::string& b) { b[0] = 'X'; }},
      {"huge size field", [](std::string& b) { b[24 + 7] = 0x7f; }},
      {"not a navmesh", [](std::string& b) { b.assign(4096, 'z'); }},
  };
  NavMeshCacheOutcome outcome;
  auto good = Load(level, outcome);
  ASSERT_TRUE(good);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes;
    {
      // The block closes the file before it is written again below.
      std::ifstream in(File(), std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    c.damage(bytes);
    {
      // The block ends here too, so the damaged bytes are flushed to disk before Load reads them.
      std::ofstream out(File(), std::ios::binary | std::ios::trunc);
      out << bytes;
    }
    LogCapture log;
    auto data = Load(level, outcome);
    ASSERT_TRUE(data);
    EXPECT_EQ(outcome, NavMeshCacheOutcome::Repaired);
    EXPECT_TRUE(log.Contains("Depot.navmesh", LogLevel::Warning));
    EXPECT_TRUE(std::ranges::equal(data->Bytes(), good->Bytes()));
    // The repair must also have rewritten the file; this gives the next case a sound one to
    // damage.
    Load(level, outcome);
    EXPECT_EQ(outcome, NavMeshCacheOutcome::Reused);
  }
}

TEST_F(NavMeshCacheTest, NothingIsStoredWhenNothingCanBeBaked) {
  Soup wall;
  wall.Quad({0, 0, -5}, {0, 0, 5}, {0, 3, 5}, {0, 3, -5}, Vector3::right);
  NavMeshCacheOutcome outcome;
  LogCapture log;
  EXPECT_EQ(Load(wall, outcome), nullptr);
  EXPECT_EQ(outcome, NavMeshCacheOutcome::Failed);
  EXPECT_FALSE(fs::exists(File()));
}

TEST_F(NavMeshCacheTest, SceneNamesThatLeaveTheFolderAreNotCached) {
  NavMeshCache cache(folder / "cache");
  // An empty name, one that climbs out with "..", and an absolute path. These have no cache path,
  // yet the mesh is still baked and returned.
  for (const char* name : {"", "../Outside", "/etc/Level"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(cache.PathFor(name).empty());
    LogCapture log;
    NavMeshCacheOutcome outcome;
    EXPECT_TRUE(cache.LoadOrBake(name, {}, level.vertices, level.triangles, &outcome));
    EXPECT_EQ(outcome, NavMeshCacheOutcome::Baked);
  }
  // This is where "../Outside" would have landed, one level above the cache folder.
  EXPECT_FALSE(fs::exists(folder / "Outside.navmesh"));
}

}  // namespace
}  // namespace engine
