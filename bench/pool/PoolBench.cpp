// What the pool saves: a spawn and despawn of a kept copy against Instantiate and Destroy.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/pool/IPoolable.h"
#include "engine/pool/PoolManager.h"
#include "engine/scene/Objects.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

struct Tracer : Behaviour, IPoolable {
  float age = 0;
  void Update() override { age += Time::DeltaTime(); }
  void OnSpawned() override { age = 0; }
};

// A bullet: a root with a tracer and 4 children (trail, light, sound, decal anchor).
std::unique_ptr<GameObject> MakeBullet(World& world) {
  GameObject* root = GameObject::Create("Bullet");
  root->AddComponent<Tracer>();
  for (int i = 0; i < 4; ++i) GameObject::Create("Part")->transform().SetParent(&root->transform());
  auto prefab = world.CloneTree(*root);
  DestroyImmediate(root);
  return prefab;
}

constexpr int kBatch = 64;

void Counters(benchmark::State& state) {
  state.counters["per_copy"] =
      benchmark::Counter(kBatch, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// A burst of spawns and their despawns, from a warm pool.
void BM_PoolSpawnDespawn(benchmark::State& state) {
  World world;
  auto bullet = MakeBullet(world);
  PoolManager::Instance()->GetPool(*bullet).Preload(kBatch);
  std::vector<GameObject*> out(kBatch);
  for (auto _ : state) {
    for (auto& g : out) g = PoolManager::Spawn(*bullet, {0, 1, 0}, Quaternion::identity);
    for (auto* g : out) PoolManager::Despawn(g);
  }
  Counters(state);
}
BENCHMARK(BM_PoolSpawnDespawn)->Unit(benchmark::kMicrosecond);

// The same burst with Instantiate and Destroy; the frame that runs the destroys is counted.
void BM_InstantiateDestroy(benchmark::State& state) {
  World world;
  auto bullet = MakeBullet(world);
  world.Frame();
  std::vector<GameObject*> out(kBatch);
  for (auto _ : state) {
    for (auto& g : out) g = Instantiate(*bullet, {0, 1, 0}, Quaternion::identity);
    for (auto* g : out) Destroy(g);
    world.Frame();
  }
  Counters(state);
}
BENCHMARK(BM_InstantiateDestroy)->Unit(benchmark::kMicrosecond);

}  // namespace
