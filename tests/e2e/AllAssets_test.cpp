#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Registry.h"
#include "engine/base/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "game/core/App.h"

using namespace engine;

// Every asset and every scene the game ships loads without an error.
TEST(AllAssets, EveryAssetAndSceneLoads) {
  // Loading the menu makes the application object, which saves: keep that out of the developer's folder.
  std::string pattern = (std::filesystem::temp_directory_path() / "vardosk-assets-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const std::filesystem::path data = pattern;
  DataFolder::SetOverride(data);
  KeyValueStore::SetDefault(std::make_unique<KeyValueStore>(data / "prefs.json"));
  OVFramework::Framework::App::SetWaitForWrites(true);  // every save is on disk before the folder goes
  app::RegisterAllTypes();
  {
    WorldOptions options;
    options.assets = VARDOSK_SOURCE_DIR "/assets";
    World world(std::move(options));
    LogCapture log(LogLevel::Warning);
    std::vector<std::string> errors = world.Assets().LoadAll();
    for (auto& e : errors) ADD_FAILURE() << e;
    EXPECT_FALSE(world.Scenes().BuildScenes().empty());
    for (auto& scene : world.Scenes().BuildScenes()) EXPECT_TRUE(world.Scenes().LoadSceneNow(scene)) << scene;
    for (auto& line : log.Lines())
      if (line.level >= LogLevel::Error) ADD_FAILURE() << line.text;
  }
  KeyValueStore::SetDefault(nullptr);
  DataFolder::SetOverride({});
  std::error_code ignored;
  std::filesystem::remove_all(data, ignored);
}
