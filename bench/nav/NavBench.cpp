// Bake of a 100 m level (goal: under 200 ms) and one crowd update of 50 agents (goal: under 0.5 ms).
#include <benchmark/benchmark.h>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "tests/engine/nav/TestLevels.h"

namespace {

using namespace engine;

void BM_Bake100mLevel(benchmark::State& state) {
  const auto level = test::Arena(100, 6);  // 36 pillars
  for (auto _ : state) {
    auto data = level.Bake();
    if (!data) state.SkipWithError("bake failed");
    benchmark::DoNotOptimize(data);
  }
  state.counters["triangles"] = static_cast<double>(level.triangles.size() / 3);
}
BENCHMARK(BM_Bake100mLevel)->Unit(benchmark::kMillisecond);

// One frame's crowd update: the world's frame runs the crowd and little else here.
void BM_CrowdUpdate50Agents(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Log::SetLevel(LogLevel::Error);
  World world;
  auto data = test::Arena(100, 6).Bake();
  NavMesh::SetData(world, data);
  Random rng(11);
  std::vector<NavMeshAgent*> agents;
  auto pick = [&](Vector3& p) {
    for (int tries = 0; tries < 32; ++tries)
      if (NavMesh::RandomPointInCircle({0, 0, 0}, 45, rng, p)) return true;
    return false;
  };
  for (int i = 0; i < count; ++i) {
    Vector3 at;
    if (!pick(at)) continue;
    auto* object = GameObject::Create("Agent");
    object->transform().SetPosition(at);
    agents.push_back(object->AddComponent<NavMeshAgent>());
  }
  auto retarget = [&] {
    for (auto* agent : agents)
      if (!agent->PathPending() && agent->RemainingDistance() < 1) {
        Vector3 goal;
        if (pick(goal)) agent->SetDestination(goal);
      }
  };
  retarget();
  world.RunFrames(30);  // paths settle, agents under way
  int frame = 0;
  for (auto _ : state) {
    world.Frame();
    if (++frame % 60 == 0) {
      state.PauseTiming();
      retarget();
      state.ResumeTiming();
    }
  }
  int moving = 0;
  for (auto* agent : agents) moving += agent->Velocity().Magnitude() > 0.5f ? 1 : 0;
  state.counters["agents"] = static_cast<double>(agents.size());
  state.counters["moving"] = moving;  // a check that the measure is of walking agents
}
BENCHMARK(BM_CrowdUpdate50Agents)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace
