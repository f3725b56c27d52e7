// Figures for the physics layer: 10 000 raycasts against a level of 500 boxes (goal: under 5 ms in
// all), and one physics step with 200 moving rigidbodies and 30 character controllers (goal: under
// 2 ms).
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "engine/base/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

// A 100 m square level: a floor and 500 boxes of 0.5–4 m, marked static like level geometry.
void BuildLevel(std::mt19937& rng) {
  // The braced lists below draw from rng left to right, so one seed gives the same level on each
  // run with the same standard library. An added or moved draw shifts the later boxes and what the
  // caller draws afterwards.
  std::uniform_real_distribution<float> pos(-50, 50), size(0.5f, 4), yaw(0, 360);
  GameObject* floor = GameObject::Create("floor");
  floor->SetStatic(true);
  // The floor is 1 thick, so a centre at -0.5 puts its top at y = 0, the height the boxes stand
  // on.
  floor->transform().SetPosition({0, -0.5f, 0});
  floor->AddComponent<BoxCollider>()->SetSize({100, 1, 100});
  // 499 boxes and the floor make up the 500 colliders.
  for (int i = 0; i < 499; ++i) {
    GameObject* go = GameObject::Create("box");
    go->SetStatic(true);
    Vector3 s{size(rng), size(rng), size(rng)};
    // Half the height lifts the box onto the floor: one 3 high is centred at 1.5 and spans 0 to 3.
    go->transform().SetPosition({pos(rng), s.y * 0.5f, pos(rng)});
    go->transform().SetRotation(Quaternion::Euler(0, yaw(rng), 0));
    go->AddComponent<BoxCollider>()->SetSize(s);
  }
}

void BM_Raycasts10k(benchmark::State& state) {
  World world;
  std::mt19937 rng(7);
  BuildLevel(rng);
  // Origins keep 5 m inside the level's edge, and the y direction is scaled by 0.2 below, so the
  // rays run mostly level, through the boxes.
  std::uniform_real_distribution<float> pos(-45, 45), height(0.5f, 2), dir(-1, 1);
  struct RayDef {
    Vector3 origin, direction;
  };
  std::vector<RayDef> rays(10000);
  for (auto& r : rays)
    r = {{pos(rng), height(rng), pos(rng)}, Vector3{dir(rng), dir(rng) * 0.2f, dir(rng)}.Normalized()};
  // No step or frame runs in this benchmark, so the placements made above are synced once here,
  // outside the timed loop.
  Physics::SyncTransforms();
  int hits = 0;
  for (auto _ : state) {
    // Starts again on each pass, so the counter shows the hits of one set of rays, not a sum that
    // grows with the iterations.
    hits = 0;
    for (const auto& r : rays) {
      RaycastHit hit;
      hits += Physics::Raycast(r.origin, r.direction, hit, 100) ? 1 : 0;
    }
    benchmark::DoNotOptimize(hits);
  }
  state.counters["hits"] = hits;
  state.counters["rays/s"] =
      benchmark::Counter(10000.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Raycasts10k)->Unit(benchmark::kMillisecond);

// The world is declared first, so it exists before the constructor body fills it and is destroyed
// after the vectors, whose pointers own nothing.
struct Crowd {
  World world;
  std::vector<CharacterController*> controllers;
  std::vector<Rigidbody*> bodies;
  std::mt19937 rng{11};

  Crowd() {
    BuildLevel(rng);
    PhysicsSettings settings = Physics::Of(world).Settings();
    settings.sleepThreshold = 0;  // every body stays awake
    Physics::Of(world).ApplySettings(settings);
    std::uniform_real_distribution<float> pos(-40, 40), height(3, 15), spin(-3, 3);
    for (int i = 0; i < 200; ++i) {
      GameObject* go = GameObject::Create("body");
      go->transform().SetPosition({pos(rng), height(rng), pos(rng)});
      if (i % 2)
        go->AddComponent<SphereCollider>()->SetRadius(0.3f);
      else
        go->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
      auto* rb = go->AddComponent<Rigidbody>();
      rb->SetAngularVelocity({spin(rng), spin(rng), spin(rng)});
      bodies.push_back(rb);
    }
    for (int i = 0; i < 30; ++i) {
      GameObject* go = GameObject::Create("soldier");
      go->transform().SetPosition({pos(rng), 5, pos(rng)});
      auto* cc = go->AddComponent<CharacterController>();
      cc->SetCenter({0, 1, 0});
      controllers.push_back(cc);
    }
    // Let the bodies land and pile up, so the step sees resting contacts as well as falls.
    for (int i = 0; i < 60; ++i) Physics::Of(world).Step(0.02f);
  }
  // Keeps a steady share of bodies in flight: ones that came to rest hop again.
  void Relaunch(int i) {
    std::uniform_real_distribution<float> kick(-3, 3);
    // The index wraps round the list, so callers may pass a growing count: with 200 bodies, 205
    // picks body 5.
    Rigidbody* rb = bodies[static_cast<size_t>(i) % bodies.size()];
    if (rb->Velocity().Magnitude() < 0.5f) rb->SetVelocity({kick(rng), 4, kick(rng)});
  }
  // Each controller walks its own circle, one radian apart from its neighbour. A call moves it 0.1
  // m sideways and 0.05 m down, which presses it to the ground; at 0.05 radians a call, a round
  // takes about 126 calls.
  void MoveControllers(int frame) {
    for (size_t i = 0; i < controllers.size(); ++i) {
      float a = static_cast<float>(frame) * 0.05f + static_cast<float>(i);
      controllers[i]->Move(Vector3{std::cos(a), -0.5f, std::sin(a)} * 0.1f);
    }
  }
};

void BM_StepWith200BodiesAnd30Controllers(benchmark::State& state) {
  Crowd crowd;
  PhysicsWorld& physics = Physics::Of(crowd.world);
  int frame = 0;
  for (auto _ : state) {
    // Moves and relaunches are kept out of the measured time. Four bodies are looked at per step,
    // so all 200 have had their turn after 50 steps.
    state.PauseTiming();
    crowd.MoveControllers(frame);
    for (int k = 0; k < 4; ++k) crowd.Relaunch(frame * 4 + k);
    ++frame;
    state.ResumeTiming();
    physics.Step(0.02f);
  }
  state.counters["bodies"] = static_cast<double>(physics.BodyCount());
  state.counters["pairs"] = static_cast<double>(physics.ContactPairCount());
  int flying = 0;
  for (auto* b : crowd.bodies) flying += b->Velocity().Magnitude() > 0.5f ? 1 : 0;
  state.counters["moving"] = flying;
}
BENCHMARK(BM_StepWith200BodiesAnd30Controllers)->Unit(benchmark::kMillisecond);

// Times the moves that the step benchmark leaves out; no physics step runs between them.
void BM_Move30Controllers(benchmark::State& state) {
  Crowd crowd;
  int frame = 0;
  for (auto _ : state) crowd.MoveControllers(frame++);
}
BENCHMARK(BM_Move30Controllers)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace engine
