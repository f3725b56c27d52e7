// The game's own level in a 1280×720 window, played by the built-in player: Harbor level 12 with
// the level UI, the squad member and the soldiers, drawn every frame and not paced. Prints frames per
// second (mean, and the slowest second) and the CPU cores the process kept busy (goal: at least 110
// fps, never under 60, on llvmpipe).
//   level_window [--frames N] [--level N]
// Without a display it runs itself again under xvfb-run. Other options (scripts/bench's) are ignored.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Registry.h"
#include "bench/support/WindowBench.h"
#include "engine/base/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/DataFolder.h"
#include "engine/render/RunLoop.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "game/gameplay/bot/LevelBot.h"
#include "game/gameplay/level/GameManager.h"

namespace {}  // namespace

int main(int argc, char** argv) {
  benchsupport::RunUnderXvfbWithoutDisplay(argc, argv, "level_window");
  engine::RunOptions options;
  options.frames = 1200;
  options.window.title = "Vardosk level";
  options.window.resizable = false;
  options.defaultFrameRate = 0;  // measure, do not pace
  int levelNumber = 12;
  for (int i = 1; i < argc; ++i) {
    auto next = [&] { return i + 1 < argc ? argv[++i] : ""; };
    if (!std::strcmp(argv[i], "--frames"))
      options.frames = std::max(2, std::atoi(next()));
    else if (!std::strcmp(argv[i], "--level"))
      levelNumber = std::max(1, std::atoi(next()));
  }

  engine::Log::SetLevel(engine::LogLevel::Warning);
  app::RegisterAllTypes();
  std::string pattern = (std::filesystem::temp_directory_path() / "vardosk-window-XXXXXX").string();
  std::filesystem::path temp;
  if (::mkdtemp(pattern.data())) temp = pattern;
  engine::DataFolder::SetOverride(temp);
  int status = 0;
  {
    engine::WorldOptions worldOptions;
    worldOptions.assets = VARDOSK_SOURCE_DIR "/assets";
    worldOptions.clock = std::make_unique<engine::SteadyClock>();
    engine::World world(std::move(worldOptions));
    world.MakeCurrent();
    engine::InputSystem input(world);
    Ferrox::Runtime::LevelBot::SetEnabled(true);
    Ferrox::Runtime::LevelBot::SetSeed(5);
    std::vector<double> frameEnds;
    const auto start = std::chrono::steady_clock::now();
    auto bot = world.AddPhaseHandler(engine::FramePhase::Input, [&] {
      Ferrox::Runtime::LevelBot::EnsureInLevel();
      frameEnds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    });
    if (!world.Scenes().LoadSceneNow("Level_Harbor") || !GameManager::Instance()) {
      std::fprintf(stderr, "level_window: the level did not load\n");
      return 1;
    }
    GameManager::Instance()->SetFallbackLevel(levelNumber);
    GameManager::Instance()->SetFallbackSquad(
        engine::Resources::Load<engine::GameObject>("Gameplay/Soldiers/SquadHale"));

    double cpuBefore = benchsupport::ProcessCpuSeconds();
    engine::RunResult result = engine::RunWindowed(world, options);
    double cpu = benchsupport::ProcessCpuSeconds() - cpuBefore;
    if (result.exitCode == 1) {
      std::fprintf(stderr, "level_window: no window could be opened\n");
      status = 1;
    } else {
      // The slowest whole second after the first (loading, warm-up) one.
      double worst = 0;
      if (frameEnds.size() > 2) {
        worst = 1e9;
        size_t j = 1;
        for (size_t i = 1; i < frameEnds.size(); ++i) {
          while (j < frameEnds.size() && frameEnds[j] - frameEnds[i] < 1.0) ++j;
          if (j == frameEnds.size()) break;
          worst = std::min(worst, static_cast<double>(j - i) / (frameEnds[j] - frameEnds[i]));
        }
        if (worst > 1e8) worst = 0;
      }
      double steady = result.seconds - result.firstFrameMs / 1000.0;
      GameManager* gm = GameManager::Instance();
      std::printf("level: Harbor %d, %d frames at %dx%d, %d alive enemies at the end, %s\n", levelNumber,
                  result.frames, options.window.width, options.window.height,
                  gm ? gm->AliveEnemiesCount() : 0, gm && gm->Playing() ? "still playing" : "ended");
      std::printf("fps: %.1f mean after the first frame, %.1f in the slowest second\n",
                  result.frames > 1 && steady > 0 ? (result.frames - 1) / steady : 0.0, worst);
      std::printf("cpu cores busy: %.2f (process cpu time / wall time), %.2f ms cpu a frame\n",
                  result.seconds > 0 ? cpu / result.seconds : 0.0,
                  result.frames > 0 ? cpu * 1000.0 / result.frames : 0.0);
    }
    Ferrox::Runtime::LevelBot::SetEnabled(false);
  }
  engine::DataFolder::SetOverride({});
  std::error_code ignored;
  if (!temp.empty()) std::filesystem::remove_all(temp, ignored);
  return status;
}
