/*
 * Runs the install check against a temporary copy of the shipped assets, so the damage stays out
 * of the source tree. The untouched copy must report nothing. Then one file at a time is damaged,
 * must produce a single report that starts with its path, and is restored before the next case.
 */
#include "app/InstallCheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/Registry.h"
#include "engine/base/Log.h"
#include "engine/scene/World.h"
#include "tests/engine/platform/TempFolder.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& file) {
  // Binary mode keeps the bytes exact, because this text is later written back to restore the
  // file.
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Builds a new world on each call, so the result reflects the files as they are on disk at that
// moment.
std::vector<std::string> CheckInstall(const fs::path& assets) {
  app::RegisterAllTypes();
  engine::WorldOptions options;
  options.assets = assets;
  engine::World world(std::move(options));
  return app::CheckUnreadSettings(world);
}

// Files only a level (or nothing in a run through the menus) reads, each damaged in two ways: cut
// short, and well-formed but naming what does not exist.
TEST(InstallCheck, EachDamagedFileIsNamedAndTheShippedOnesPass) {
  engine::Log::SetConsole(false);
  engine::test::TempFolder copy;
  fs::copy(VARDOSK_SOURCE_DIR "/assets", copy.Path(), fs::copy_options::recursive);
  EXPECT_EQ(CheckInstall(copy.Path()), std::vector<std::string>());

  struct Case {
    const char* file;
    const char* name;
    std::function<std::string(std::string)> damage;
  };
  auto cut = [](std::string text) { return text.substr(0, text.size() / 2); };
  auto replace = [](std::string from, std::string to) {
    return [from, to](std::string text) {
      auto at = text.find(from);
      // EXPECT, not ASSERT, because ASSERT needs a function returning void; the message names the
      // text the asset no longer contains.
      EXPECT_NE(at, std::string::npos) << from;
      return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
  };
  const Case cases[] = {
      {"Settings/Physics.json", "cut short", cut},
      {"Settings/Physics.json", "unknown layer", replace("\"Weapon\"]", "\"Wepaon\"]")},
      {"Resources/Model/UserData.json", "cut short", cut},
      {"Resources/Model/UserData.json", "missing region", replace("Regions/Harbor", "Regions/Nowhere")},
      {"Resources/Model/AppModel.prefab", "cut short", cut},
      {"Resources/Model/AppModel.prefab", "unknown component", replace("\"Inventory\"", "\"Inventroy\"")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + ", " + c.name);
    const fs::path file = copy / c.file;
    const std::string shipped = Read(file);
    // The temporary stream closes at the end of this statement, so the damaged text is on disk
    // before the check reads it.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << c.damage(shipped);
    auto damaged = CheckInstall(copy.Path());
    ASSERT_EQ(damaged.size(), 1u);
    // rfind from position 0 can match only at the start, making this a prefix test.
    EXPECT_EQ(damaged[0].rfind(file.string() + ": ", 0), 0u) << damaged[0];
    // The 2 counts the colon and space: after a 10-character path, a report needs at least 13
    // characters.
    EXPECT_GT(damaged[0].size(), file.string().size() + 2) << "no reason given";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << shipped;
  }
  // An absent file is left to its reader (each has defaults or its own error).
  fs::remove(copy / "Settings/Physics.json");
  EXPECT_EQ(CheckInstall(copy.Path()), std::vector<std::string>());
}

}  // namespace
