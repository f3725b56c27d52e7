// Headless frame CPU of soldiers fighting in a boxed yard: 30 soldiers, 15 a side (goal: under 2 ms
// a frame), and a typical level's 1 + 5 (goal: under 0.3 ms). Nobody dies, so the load stays put.
// The argument switches the physical hit reaction on (1, as the game runs) or off (0).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "app/Registry.h"
#include "engine/base/Log.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Resources.h"
#include "engine/scene/World.h"
#include "game/gameplay/ai/RagdollManager.h"
#include "game/gameplay/ai/SoldierAgent.h"
#include "game/gameplay/ai/SoldierGun.h"
#include "game/gameplay/ai/SoldierHealth.h"

namespace {

using namespace engine;
using OVFramework::Framework::RagdollSystem::RagdollManager;

// Adds a static box collider to the current world, so a world must have been made current first.
// The static flag matters because the navigation mesh is built from static geometry.
void Box(const Vector3& center, const Vector3& size) {
  auto* o = GameObject::Create("Box");
  o->SetStatic(true);
  o->transform().SetPosition(center);
  o->AddComponent<BoxCollider>()->SetSize(size);
}

std::unique_ptr<World> Yard() {
  WorldOptions options;
  options.assets = VARDOSK_SOURCE_DIR "/assets";
  auto world = std::make_unique<World>(std::move(options));
  world->MakeCurrent();
  // The floor is 1 thick and centred at -0.5, which puts its top at height 0, where the soldiers
  // are placed. The walls are centred at 40.5 and 1 thick, so their inner faces meet the floor's
  // edge at 40.
  Box({0, -0.5f, 0}, {80, 1, 80});
  for (int s : {-1, 1}) {
    Box({s * 40.5f, 1.5f, 0}, {1, 3, 80});
    Box({0, 1.5f, s * 40.5f}, {80, 3, 1});
  }
  // Crates to hide behind and walk around.
  for (int i = -3; i <= 3; ++i)
    for (int j = -1; j <= 1; ++j) Box({i * 9.0f, 0.6f, j * 12.0f}, {2, 1.2f, 1});
  // Geometry is collected once all boxes exist; a box added later would block bodies but be
  // missing from the navigation mesh.
  std::vector<Vector3> vertices;
  std::vector<int> triangles;
  Physics::CollectStaticGeometry(*world, LayerMask::Everything(), vertices, triangles);
  NavMesh::SetData(*world, NavMeshBuilder::Build({}, vertices, triangles));
  return world;
}

// Builds a fresh yard, places both sides, lets the fight get going and then times single frames.
// Types must be registered before the soldier prefabs are loaded by name.
void Fight(benchmark::State& state, int enemies, int friends) {
  Log::SetLevel(LogLevel::Error);
  app::RegisterAllTypes();
  RagdollManager::SetSimulation(state.range(0) != 0);
  auto world = Yard();
  auto* enemy = Resources::Load<GameObject>("Gameplay/Soldiers/Soldier");
  auto* mate = Resources::Load<GameObject>("Gameplay/Soldiers/SquadSoldier");
  if (!enemy || !mate) {
    state.SkipWithError("soldier templates missing");
    return;
  }
  std::vector<SoldierAI::SoldierAgent*> all;
  auto place = [&](const GameObject& prefab, float z, int i, int seed) {
    // Spreads 15 soldiers from x = -28 to 28 in steps of 4; a smaller group fills the same places
    // from the left, so five end at -12. The two sides stand at z = 30 and -30 and are turned to
    // face each other.
    auto* copy = Instantiate(prefab, Vector3{-28.0f + 56.0f * static_cast<float>(i) / 14.0f, 0, z},
                             Quaternion::Euler(0, z > 0 ? 180.0f : 0.0f, 0));
    auto* agent = copy->GetComponent<SoldierAI::SoldierAgent>();
    // Fixed seeds make runs comparable, and the huge health keeps the number of soldiers constant
    // while they are measured.
    agent->SetSeed(seed);
    agent->Health()->SetHealth(100000000);
    all.push_back(agent);
  };
  for (int i = 0; i < enemies; ++i) place(*enemy, 30, i, 100 + i);
  for (int i = 0; i < friends; ++i) place(*mate, -30, i, 200 + i);
  // Runs outside the timed loop, so the walk towards each other is not part of the result.
  world->RunFrames(300);  // they meet and start shooting
  for (auto _ : state) world->Frame();
  // Counts shots since the soldiers were placed, warm-up included. A count of zero would show that
  // the frames timed held no fighting.
  long shots = 0;
  for (auto* a : all) shots += a->Gun()->ShotsFired();
  state.counters["shots"] = static_cast<double>(shots);
  // The switch is static and outlives this world, so it is turned back on for whatever runs next.
  RagdollManager::SetSimulation(true);
}

void BM_ThirtySoldiersFighting(benchmark::State& state) { Fight(state, 15, 15); }
// Measures with the hit reaction on and then off. The fixed iteration count makes both time the
// same number of frames, so a faster build does not run further into the fight.
BENCHMARK(BM_ThirtySoldiersFighting)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1200);

void BM_TypicalLevelSixSoldiers(benchmark::State& state) { Fight(state, 5, 1); }
BENCHMARK(BM_TypicalLevelSixSoldiers)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1200);

}  // namespace
