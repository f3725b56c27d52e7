// A shipped arena played headless with the real player, squad member and enemies, as the game runs
// headless: frames nobody sees are not painted.
//   BM_TypicalLevelFrame: one frame of Harbor level 20 with the built-in player fighting the squad
//                         member's side against 3 to 4 enemies (goal: at most 0.3 ms of CPU).
//   BM_WholeLevel:        a level from its start to its end played by the built-in player; the
//                         counter "realtime_x" is game seconds per wall second (goal: at least 500),
//                         "peak_rss_mb" the process's peak memory so far (goal: at most 150).
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "app/Registry.h"
#include "engine/base/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/DataFolder.h"
#include "engine/render/Canvas2D.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "game/core/LevelStartup.h"
#include "game/gameplay/bot/LevelBot.h"
#include "game/gameplay/level/GameManager.h"
#include "game/gameplay/player/IHealth.h"
#include "game/gameplay/weapons/IInventory.h"

namespace {

struct Level {
  explicit Level(const char* scene, int level) {  // a Harbor scene
    engine::Log::SetLevel(engine::LogLevel::Off);
    app::RegisterAllTypes();
    std::string pattern = (std::filesystem::temp_directory_path() / "vardosk-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data())) temp = pattern;
    engine::DataFolder::SetOverride(temp);
    engine::WorldOptions options;
    options.assets = VARDOSK_SOURCE_DIR "/assets";
    world = std::make_unique<engine::World>(std::move(options));
    world->MakeCurrent();
    // The controls the bot writes reach the player through the input system, as in the game.
    input = std::make_unique<engine::InputSystem>(*world);
    engine::Canvas2D::Get().SetUnseen(true);
    Ferrox::Runtime::LevelBot::SetEnabled(true);
    Ferrox::Runtime::LevelBot::SetSeed(5);
    bot =
        world->AddPhaseHandler(engine::FramePhase::Input, [] { Ferrox::Runtime::LevelBot::EnsureInLevel(); });
    // The first world of the process makes an application object whose profile picks the level
    // (its first); asked for as on the command line, the number holds either way.
    OVFramework::Framework::LevelStartup::Set({"Harbor", level});
    ok = world->Scenes().LoadSceneNow(scene);
    if (GameManager* gm = GameManager::Instance()) {
      gm->SetFallbackLevel(level);
      gm->SetRandomSeed(5);
      gm->SetFallbackSquad(engine::Resources::Load<engine::GameObject>("Gameplay/Soldiers/SquadHale"));
    } else {
      ok = false;
    }
  }
  ~Level() {
    OVFramework::Framework::LevelStartup::Clear();
    bot = {};
    input.reset();
    world.reset();
    Ferrox::Runtime::LevelBot::SetEnabled(false);
    engine::Canvas2D::Get().SetUnseen(false);
    engine::DataFolder::SetOverride({});
    std::error_code ignored;
    if (!temp.empty()) std::filesystem::remove_all(temp, ignored);
  }
  std::filesystem::path temp;
  std::unique_ptr<engine::World> world;
  std::unique_ptr<engine::InputSystem> input;
  engine::Subscription bot;
  bool ok = false;
};

void BM_TypicalLevelFrame(benchmark::State& state) {
  Level level("Level_Harbor", 20);  // 26 enemies, up to 4 alive at once: more than the run lasts
  if (!level.ok) return state.SkipWithError("the level did not load");
  // The player must outlive the measurement: it only needs to be shot at.
  GameManager* gm = GameManager::Instance();
  level.world->Frame();
  auto keepAlive = [&] {
    if (auto* health = gm->PlayerHealth()) {
      health->SetMaxHealth(1000000);
      health->SetHealth(1000000);
    }
  };
  keepAlive();
  level.world->RunUntil([&] { return gm->AliveEnemiesCount() >= 3; }, 60 * 60);
  int frames = 0;
  for (auto _ : state) {
    level.world->Frame();
    if (++frames % 600 == 0) keepAlive();
  }
  state.counters["enemies_alive"] = gm->AliveEnemiesCount();
  state.counters["squad"] = gm->CurrentTeamMateAlive();
  state.counters["playing"] = gm->Playing() ? 1 : 0;
  state.counters["outcome"] = static_cast<double>(gm->GetGameSubState());
  state.counters["killed"] = gm->Killed();
  state.counters["level"] = gm->CurrentLevel();
  state.counters["enemies"] = gm->TotalEnemiesCount();
}
// A fixed count of frames (150 s of play), not a minimum time: a faster build would otherwise play
// further, and past the last enemy the frames measured are no longer typical.
BENCHMARK(BM_TypicalLevelFrame)->Unit(benchmark::kMicrosecond)->Iterations(9000);

double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // Linux reports kilobytes
}

void BM_WholeLevel(benchmark::State& state) {
  const int number = static_cast<int>(state.range(0));
  double gameSeconds = 0, wallSeconds = 0;
  int won = 0;
  bool armed = false;
  for (auto _ : state) {
    Level level("Level_Harbor", number);
    if (!level.ok) return state.SkipWithError("the level did not load");
    GameManager* gm = GameManager::Instance();
    auto start = std::chrono::steady_clock::now();
    bool ended = level.world->RunUntil([&] { return gm->GetGameState() == GameState::COMPLETED; }, 60 * 600);
    wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!ended) return state.SkipWithError("the level did not end");
    gameSeconds += engine::Time::GameTime();
    if (gm->GetGameSubState() == GameSubState::GAMECOMPLETED) ++won;
    auto* inventory = gm->PlayerInventory();
    armed = inventory && inventory->GetActiveWeaponTransform();
  }
  state.counters["game_s"] = gameSeconds / static_cast<double>(state.iterations());
  state.counters["realtime_x"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
  state.counters["won"] = won;
  state.counters["armed"] = armed ? 1 : 0;
  state.counters["peak_rss_mb"] = PeakMegabytes();
}
// Level 1 only: without a profile the level hands the player no gun, so the squad member does the
// killing; the frame cost, not the outcome, is what this measures.
BENCHMARK(BM_WholeLevel)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
