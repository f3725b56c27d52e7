// A shipped arena played headless with the real player, squad member and enemies.
//   BM_TypicalLevelFrame: one frame with the player, the squad member and 3 to 6 enemies fighting
//                         (goal: at most 0.3 ms of CPU).
//   BM_WholeLevel:        level 1 from its start to its end with a player who stands still; the
//                         counter "realtime_x" is game seconds per wall second (goal: at least 500).
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "app/Registry.h"
#include "engine/base/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "game/gameplay/level/GameManager.h"
#include "game/gameplay/player/IHealth.h"

namespace {

struct Level {
  explicit Level(const char* scene, int level) {
    engine::Log::SetLevel(engine::LogLevel::Off);
    app::RegisterAllTypes();
    std::string pattern = (std::filesystem::temp_directory_path() / "vardosk-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data())) temp = pattern;
    engine::DataFolder::SetOverride(temp);
    engine::WorldOptions options;
    options.assets = VARDOSK_SOURCE_DIR "/assets";
    world = std::make_unique<engine::World>(std::move(options));
    world->MakeCurrent();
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
    world.reset();
    engine::DataFolder::SetOverride({});
    std::error_code ignored;
    if (!temp.empty()) std::filesystem::remove_all(temp, ignored);
  }
  std::filesystem::path temp;
  std::unique_ptr<engine::World> world;
  bool ok = false;
};

void BM_TypicalLevelFrame(benchmark::State& state) {
  Level level("Level_Harbor", 12);  // 18 enemies, up to 3 alive at once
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
}
BENCHMARK(BM_TypicalLevelFrame)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

void BM_WholeLevel(benchmark::State& state) {
  double gameSeconds = 0, wallSeconds = 0;
  for (auto _ : state) {
    Level level("Level_Harbor", 1);
    if (!level.ok) return state.SkipWithError("the level did not load");
    GameManager* gm = GameManager::Instance();
    auto start = std::chrono::steady_clock::now();
    bool ended = level.world->RunUntil([&] { return gm->GetGameState() == GameState::COMPLETED; }, 60 * 600);
    wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!ended) return state.SkipWithError("the level did not end");
    gameSeconds += engine::Time::GameTime();
  }
  state.counters["game_s"] = gameSeconds / static_cast<double>(state.iterations());
  state.counters["realtime_x"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
}
BENCHMARK(BM_WholeLevel)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
