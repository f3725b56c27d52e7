#include <gtest/gtest.h>

#include "app/Registry.h"
#include "engine/base/Log.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"

using namespace engine;

// Every asset and every scene the game ships loads without an error.
TEST(AllAssets, EveryAssetAndSceneLoads) {
  app::RegisterAllTypes();
  WorldOptions options;
  options.assets = VARDOSK_SOURCE_DIR "/assets";
  World world(std::move(options));
  LogCapture log(LogLevel::Warning);
  std::vector<std::string> errors = world.Assets().LoadAll();
  for (auto& e : errors) ADD_FAILURE() << e;
  ASSERT_FALSE(world.Scenes().BuildScenes().empty());
  for (auto& scene : world.Scenes().BuildScenes()) EXPECT_TRUE(world.Scenes().LoadSceneNow(scene)) << scene;
  for (auto& line : log.Lines())
    if (line.level >= LogLevel::Error) ADD_FAILURE() << line.text;
}
