/*
 * Writes a scene list and a small JSON scene into a temporary folder, then loads that scene with
 * the types the application registers. The load has to succeed, and each line captured from the
 * log at error level is reported as a failure of its own.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "app/Registry.h"
#include "engine/base/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "tests/engine/platform/TempFolder.h"

using namespace engine;

// The executable's registry knows a component of every engine area: a scene naming one of each loads.
TEST(Registry, SceneWithAComponentOfEveryAreaLoads) {
  // Registration has to come before the load, because the scene refers to its components by type
  // name.
  app::RegisterAllTypes();
  test::TempFolder assets;
  std::filesystem::create_directories(assets / "Scenes");
  std::filesystem::create_directories(assets / "Settings");
  std::ofstream(assets / "Settings/Scenes.json") << R"(["Probe"])";
  std::ofstream(assets / "Scenes/Probe.scene") << R"({
  "objects": [
    { "name": "Camera", "components": [{ "type": "Camera" }, { "type": "AudioListener" }] },
    { "name": "Body", "components": [{ "type": "BoxCollider" }, { "type": "Rigidbody" }, { "type": "Animator" },
                                     { "type": "NavMeshAgent" }, { "type": "AudioSource" },
                                     { "type": "TweenPosition" }] },
    { "name": "Canvas", "components": [{ "type": "RectTransform" }, { "type": "Canvas" }, { "type": "CanvasScaler" }],
      "children": [{ "name": "Label", "components": [{ "type": "RectTransform" }, { "type": "Text" }] }] },
    { "name": "EventSystem", "components": [{ "type": "EventSystem" }] }
  ]
})";
  WorldOptions options;
  options.assets = assets.Path();
  World world(std::move(options));
  // Capture begins once the world is built, so only messages from the load itself are counted.
  LogCapture log(LogLevel::Error);
  EXPECT_TRUE(world.Scenes().LoadSceneNow("Probe"));
  for (auto& line : log.Lines()) ADD_FAILURE() << line.text;
}
