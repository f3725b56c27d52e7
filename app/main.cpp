// vardosk: the game's executable.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/InstallCheck.h"
#include "app/LevelRun.h"
#include "app/Options.h"
#include "app/Registry.h"
#include "engine/audio/AudioSystem.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/input/InputSystem.h"
#include "engine/input/SdlInput.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Device.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/platform/MainThreadDispatcher.h"
#include "engine/render/RunLoop.h"
#include "engine/render/SdlBackend.h"
#include "engine/scene/Application.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/sdk/Sdks.h"
#include "engine/sdk/WindowAdPresenter.h"
#include "game/gameplay/ai/SoldierAgent.h"
#include "game/gameplay/bot/LevelBot.h"
#include "game/gameplay/level/GameManager.h"
#include "game/ui/bot/MenuBot.h"

namespace {

std::filesystem::path DefaultAssets() {
  if (const char* env = std::getenv("VARDOSK_ASSETS"); env && *env) return env;
  return VARDOSK_DEFAULT_ASSETS;
}

}  // namespace

int main(int argc, char** argv) {
  const auto started = std::chrono::steady_clock::now();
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
  // One copy per data folder; a folder named on the command line must work, the default one may not.
  std::unique_ptr<engine::DataFolderLock> folderLock;
  std::string why = engine::DataFolder::Check();
  const std::filesystem::path dataFolder = engine::DataFolder::Path();
  if (!why.empty()) {
    if (!options->dataDir.empty()) {
      std::fprintf(stderr, "vardosk: cannot use the data folder %s: %s\n", dataFolder.c_str(), why.c_str());
      return 2;
    }
    engine::Log::Warning("The data folder {} cannot be used ({}); playing without saving",
                         dataFolder.string(), why);
    engine::DataFolder::SetWritesDisabled(true);
  } else if (folderLock = engine::DataFolderLock::Acquire(dataFolder, &why); !folderLock) {
    if (why == engine::DataFolderLock::kHeld)
      std::fprintf(stderr, "vardosk: another Vardosk is using %s\n", dataFolder.c_str());
    else
      std::fprintf(stderr, "vardosk: cannot lock the data folder %s: %s\n", dataFolder.c_str(), why.c_str());
    return 2;
  }
  engine::MainThreadDispatcher::MarkMainThread();
  engine::Device::SetHeadless(options->headless);

  engine::RunOptions run;
  run.frames = options->frames < 0 ? 0 : options->frames;
  run.screenshot = options->screenshot;
  // Vsync where the driver allows it; otherwise the loop sleeps to the frame-rate target.
  run.window.vsync = true;
  // The window and the GL driver start on a worker while the first scene loads.
  std::optional<engine::SdlBackend> window;
  if (!options->headless && options->frames != 0) {
    window.emplace();
    window->BeginOpen(run.window);
  }

  app::RegisterAllTypes();
  // In a window the stand-in ads wait for the player's close button; headless they close by themselves,
  // except for the bot's run through the menus, which closes them as a player does.
  const bool menuBot = options->bot && !options->level;
  if (!options->headless || menuBot)
    engine::Sdks::SetAdPresenter(std::make_shared<engine::WindowAdPresenter>());
  engine::WorldOptions worldOptions;
  worldOptions.assets = assets;
  // Files the build writes (build information) sit beside the build, over the shipped ones.
  if (options->assets.empty() && std::filesystem::is_directory(VARDOSK_GENERATED_ASSETS, ec))
    worldOptions.extraAssets.push_back(VARDOSK_GENERATED_ASSETS);
  // Headless runs step exactly 1/60 s a frame; a window plays in real time.
  if (!options->headless) worldOptions.clock = std::make_unique<engine::SteadyClock>();
  engine::World world(std::move(worldOptions));
  auto drain = world.AddPhaseHandler(engine::FramePhase::Input,
                                     [] { engine::MainThreadDispatcher::Default().Drain(); });
  // Declared after the world so they go first: voices and controls point into its assets.
  engine::InputSystem input(world);
  engine::AudioSystemOptions audioOptions;
  audioOptions.useSdlDevice = !options->headless;
  engine::AudioSystem audio(world, audioOptions);

  if (options->level && !app::RequestLevel(*options->level, world, error)) {
    std::fprintf(stderr, "vardosk: %s\n", error.c_str());
    return 2;
  }
  // One JSON line on stdout per ended level, for scripts that drive the game.
  app::LevelEndReporter levelEnds(world, stdout);
  // The bot's run ends with its level, after the reporter (added first) printed the line.
  Ferrox::Runtime::LevelBot::SetEnabled(options->bot);
  Ferrox::Runtime::LevelBot::SetIdle(options->botIdle);
  Ferrox::Runtime::LevelBot::SetTrace(options->botTrace);
  if (options->seed) {
    const int seed = static_cast<int>(*options->seed);
    engine::Random::InitState(seed);
    Ferrox::Runtime::LevelBot::SetSeed(*options->seed);
    GameManager::SetRunSeed(seed);
    // Small (soldiers derive their guns' seeds by multiplying in int) and above zero (zero means
    // "no seed of its own" to a soldier).
    SoldierAI::SoldierAgent::SetFirstSeed(static_cast<int>(*options->seed % 4000) * 64 + 1);
  }
  engine::Subscription botRun;
  std::unique_ptr<Ferrox::Runtime::MenuBot> journey;
  if (menuBot) {
    // From the splash through the menus into each level not won yet, until a loss.
    Ferrox::Runtime::MenuBot::Settings settings;
    settings.idle = options->botIdle;
    journey = std::make_unique<Ferrox::Runtime::MenuBot>(world, settings);
    botRun = world.AddPhaseHandler(engine::FramePhase::Input, [&journey] {
      if (journey->Finished()) engine::Application::Quit();
    });
  } else if (options->bot)
    botRun = world.AddPhaseHandler(engine::FramePhase::Input, [] {
      Ferrox::Runtime::LevelBot::EnsureInLevel();
      if (GameManager* level = GameManager::Instance();
          level && level->GetGameState() == GameState::COMPLETED)
        engine::Application::Quit();
    });

  // Shipped files a run through the menus never reads: a damaged install stops in the splash with
  // status 1, as a damaged first scene does. Read once the first frame is out, since they take about
  // a tenth of a second that the first frame need not wait for.
  bool damagedInstall = false;
  engine::Subscription installCheck;
  installCheck = world.AddPhaseHandler(
      engine::FramePhase::Input, [&world, &damagedInstall, &installCheck, first = true]() mutable {
        if (std::exchange(first, false)) return;
        installCheck.Reset();
        for (const auto& line : app::CheckUnreadSettings(world)) {
          std::fprintf(stderr, "vardosk: damaged install: %s\n", line.c_str());
          damagedInstall = true;
        }
        if (damagedInstall) engine::Application::Quit();
      });
  auto& scenes = world.Scenes();
  if (scenes.BuildScenes().empty()) {
    std::fprintf(stderr, "vardosk: no scenes in '%s'\n", (assets / "Scenes").c_str());
    return 2;
  }
  if (!scenes.LoadSceneNow(scenes.BuildScenes().front())) return 1;
  if (options->frames == 0) return 0;

  engine::RunResult result;
  if (options->headless) {
    engine::HeadlessBackend backend;
    result = engine::RunLoop(world, backend, run);
  } else {
    engine::SdlBackend& backend = *window;
    if (!backend.Open(run.window)) {
      std::fprintf(stderr, "vardosk: cannot open a window (try --headless)\nvardosk: %s\n",
                   backend.Error().c_str());
      return 2;
    }
    engine::SdlInput sdlInput;
    sdlInput.SetWindowSize(run.window.width, run.window.height, backend.Width(), backend.Height());
    sdlInput.Open();
    auto hook = backend.AddEventHook([&sdlInput](const SDL_Event& e) { sdlInput.Handle(e); });
    result = engine::RunLoop(world, backend, run);
  }
  // A bot that stopped because the screens stopped answering is a failed run, not a finished one.
  if (journey && journey->Stuck()) {
    std::fprintf(stderr, "vardosk: the bot is %s\n", journey->Reason().c_str());
    if (result.exitCode == 0) result.exitCode = 1;
  }
  engine::Log::Info(
      "Ran {} frames; the first was out {:.0f} ms after main started", result.frames,
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count() -
          result.seconds * 1000.0 + result.firstFrameMs);
  return damagedInstall ? 1 : result.exitCode;
}
