// vardosk: the game's executable.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/Registry.h"
#include "engine/base/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Device.h"
#include "engine/platform/MainThreadDispatcher.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"

namespace {

std::filesystem::path DefaultAssets() {
  if (const char* env = std::getenv("VARDOSK_ASSETS"); env && *env) return env;
  return VARDOSK_DEFAULT_ASSETS;
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  auto options = app::ParseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) {
    std::fprintf(stderr, "vardosk: %s\n%s", error.c_str(), app::UsageText().c_str());
    return 2;
  }
  if (options->help) {
    std::fputs(app::UsageText().c_str(), stdout);
    return 0;
  }
  std::filesystem::path assets = options->assets.empty() ? DefaultAssets() : options->assets;
  std::error_code ec;
  if (!std::filesystem::is_directory(assets / "Scenes", ec)) {
    std::fprintf(stderr, "vardosk: no assets folder with Scenes/ at '%s' (use --assets DIR)\n",
                 assets.c_str());
    return 2;
  }
  if (!options->dataDir.empty()) engine::DataFolder::SetOverride(options->dataDir);
  engine::MainThreadDispatcher::MarkMainThread();

  engine::Device::SetHeadless(options->headless);
  if (!options->headless) engine::Log::Warning("The window is not available in this build; running headless");

  app::RegisterAllTypes();
  engine::WorldOptions worldOptions;
  worldOptions.assets = assets;
  engine::World world(std::move(worldOptions));
  auto drain = world.AddPhaseHandler(engine::FramePhase::Input,
                                     [] { engine::MainThreadDispatcher::Default().Drain(); });

  auto& scenes = world.Scenes();
  if (scenes.BuildScenes().empty()) {
    std::fprintf(stderr, "vardosk: no scenes in '%s'\n", (assets / "Scenes").c_str());
    return 2;
  }
  if (!scenes.LoadSceneNow(scenes.BuildScenes().front())) return 1;

  for (int frame = 0; options->frames < 0 || frame < options->frames; ++frame) {
    if (world.QuitRequested()) break;
    world.Frame();
  }
  world.SendApplicationQuit();
  engine::Log::Info("Ran {} frames", world.GetTime().frameCount);
  return 0;
}
