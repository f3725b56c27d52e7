// Costs of the scene core's hot paths: the frame loop over behaviours, routines, and Instantiate.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/base/Log.h"
#include "engine/scene/Objects.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

struct Idle : Behaviour {
  void Update() override {}
};

// Per-item cost of a benchmark that handles `items` per iteration.
void PerItem(benchmark::State& state, int64_t items) {
  state.counters["per_item"] =
      benchmark::Counter(static_cast<double>(items),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.SetItemsProcessed(state.iterations() * items);
}

void BM_FrameEmpty(benchmark::State& state) {
  World world;
  world.Frame();
  for (auto _ : state) world.Frame();
}
BENCHMARK(BM_FrameEmpty);

// One frame with N enabled behaviours whose Update does nothing.
void BM_FrameIdleBehaviours(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  World world;
  for (int i = 0; i < count; ++i) GameObject::Create("Idle")->AddComponent<Idle>();
  world.Frame();  // Start calls, and the hooks Idle does not override leave the lists
  for (auto _ : state) world.Frame();
  PerItem(state, count);
}
BENCHMARK(BM_FrameIdleBehaviours)->Arg(10'000)->Unit(benchmark::kMicrosecond);

struct Runner : Behaviour {};

Routine Once() { co_await Wait::NextFrame(); }
Routine Forever() {
  for (;;) co_await Wait::NextFrame();
}
Routine Sleeper() {
  for (;;) co_await Wait::Seconds(1000);
}

std::vector<Runner*> MakeRunners(int count) {
  std::vector<Runner*> runners;
  for (int i = 0; i < count; ++i) runners.push_back(GameObject::Create("Runner")->AddComponent<Runner>());
  return runners;
}

// StartRoutine of N routines (each runs to its first wait inside the call).
void BM_RoutineStart(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  World world;
  auto runners = MakeRunners(count);
  world.Frame();
  for (auto _ : state) {
    for (Runner* r : runners) r->StartRoutine(Once());
    state.PauseTiming();
    world.Frame();  // resumes and ends them
    state.ResumeTiming();
  }
  PerItem(state, count);
}
BENCHMARK(BM_RoutineStart)->Arg(10'000)->Unit(benchmark::kMicrosecond);

// The frame that resumes N routines waiting for the next frame (subtract BM_FrameEmpty).
void BM_RoutineResumeFrame(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  World world;
  auto runners = MakeRunners(count);
  for (Runner* r : runners) r->StartRoutine(Forever());
  world.Frame();
  for (auto _ : state) world.Frame();
  PerItem(state, count);
}
BENCHMARK(BM_RoutineResumeFrame)->Arg(10'000)->Unit(benchmark::kMicrosecond);

// The frame that checks N routines whose timed wait is not over.
void BM_RoutineWaitingFrame(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  World world;
  auto runners = MakeRunners(count);
  for (Runner* r : runners) r->StartRoutine(Sleeper());
  world.Frame();
  for (auto _ : state) world.Frame();
  PerItem(state, count);
}
BENCHMARK(BM_RoutineWaitingFrame)->Arg(10'000)->Unit(benchmark::kMicrosecond);

// Components of the 50-object prefab: a behaviour with references into the tree and a plain one.
struct Limb : Behaviour {
  float health = 100;
  Ref<Transform> pivot;
  Ref<GameObject> root;
  template <class V>
  void Fields(V& v) {
    v("health", health);
    v("pivot", pivot);
    v("root", root);
  }
};
struct Socket : Component {
  int slot = 0;
  std::vector<Ref<Limb>> neighbours;
  template <class V>
  void Fields(V& v) {
    v("slot", slot);
    v("neighbours", neighbours);
  }
};

// A root with 7 children of 6 children each (50 objects), each with a Limb and a Socket; the
// references point at the root, at the parent and at siblings.
std::unique_ptr<GameObject> MakePrefab(World& world) {
  GameObject* root = GameObject::Create("Soldier");
  std::vector<GameObject*> all{root};
  for (int i = 0; i < 7; ++i) {
    GameObject* arm = GameObject::Create("Arm");
    arm->transform().SetParent(&root->transform());
    all.push_back(arm);
    for (int j = 0; j < 6; ++j) {
      GameObject* bone = GameObject::Create("Bone");
      bone->transform().SetParent(&arm->transform());
      bone->transform().SetLocalPosition({0, static_cast<float>(j), 0});
      all.push_back(bone);
    }
  }
  std::vector<Limb*> limbs;
  for (GameObject* g : all) {
    auto* limb = g->AddComponent<Limb>();
    limb->root = root;
    Transform* up = g->transform().Parent();
    limb->pivot = up ? up : &g->transform();
    limbs.push_back(limb);
  }
  for (size_t i = 0; i < all.size(); ++i) {
    auto* socket = all[i]->AddComponent<Socket>();
    socket->slot = static_cast<int>(i);
    if (i > 0) socket->neighbours.emplace_back(limbs[i - 1]);
    if (i + 1 < limbs.size()) socket->neighbours.emplace_back(limbs[i + 1]);
  }
  auto prefab = world.CloneTree(*root);
  DestroyImmediate(root);
  return prefab;
}

void BM_InstantiatePrefab50(benchmark::State& state) {
  Log::SetConsole(false);
  World world;
  auto prefab = MakePrefab(world);
  constexpr int kBatch = 32;
  std::vector<GameObject*> copies;
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i) copies.push_back(Instantiate(*prefab, {1, 0, 0}, Quaternion::identity));
    state.PauseTiming();
    for (GameObject* g : copies) DestroyImmediate(g);
    copies.clear();
    state.ResumeTiming();
  }
  state.counters["per_instantiate"] =
      benchmark::Counter(kBatch, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["per_object"] = benchmark::Counter(
      kBatch * 50, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  Log::SetConsole(true);
}
BENCHMARK(BM_InstantiatePrefab50)->Unit(benchmark::kMicrosecond);

}  // namespace
