/*
 * Fixture that gives each test its own world and the means to fill it. The constructor registers
 * the types and makes the world current; a test then places boxes, calls Bake, adds the player and
 * soldiers, and moves time on with RunSeconds. Bake has to follow the boxes, since it reads only
 * the geometry present at that moment. What the soldiers achieve is read back from the hit list in
 * CountingHealth.
 */
#pragma once
// A small boxed yard for soldier tests: a floor, optional walls and boxes, a navmesh baked from
// them, a player that only counts what hits it, and the shipped soldier templates.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/Registry.h"
#include "engine/base/Log.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Resources.h"
#include "engine/scene/World.h"
#include "game/gameplay/ai/RagdollManager.h"
#include "game/gameplay/ai/SoldierAgent.h"
#include "game/gameplay/ai/SoldierGun.h"
#include "game/gameplay/ai/SoldierHealth.h"
#include "game/gameplay/player/IHealth.h"

namespace SoldierAI::test {

// Takes every hit and remembers it; never dies unless told to.
class CountingHealth : public engine::Behaviour, public Ferrox::Runtime::IHealth {
 public:
  struct Hit {
    int damage;
    engine::Transform* from;
    float time;
  };
  HealthChanged& OnHealthChanged() override { return changed; }
  int GetHealth() const override { return health; }
  void SetHealth(int value) override { health = value; }
  int GetMaxHealth() const override { return 100000; }
  void SetMaxHealth(int value) override { health = value; }
  bool IsAlive() const override { return health > 0; }
  void TakeDamage(int damage) override { TakeDamage(damage, nullptr); }
  // Records the hit whether or not it costs health, so tests can count hits on a player that does
  // not weaken.
  void TakeDamage(int damage, engine::Transform* from) override {
    hits.push_back({damage, from, engine::Time::GameTime()});
    if (mortal) health -= damage;
  }
  // In order of arrival, so hits[0] is the first one taken.
  std::vector<Hit> hits;
  int health = 100000;
  // While false, damage leaves health alone and the player outlasts a long firefight.
  bool mortal = false;
  HealthChanged changed;
};

class Arena : public ::testing::Test {
 protected:
  Arena() {
    // The log is quiet unless SHOWLOG is set in the environment; its value does not matter.
    engine::Log::SetConsole(getenv("SHOWLOG") != nullptr);
    app::RegisterAllTypes();
    // The switch is static and outlives a test, so it is put back to off for each new one.
    OVFramework::Framework::RagdollSystem::RagdollManager::SetSimulation(false);
    engine::WorldOptions options;
    options.assets = VARDOSK_SOURCE_DIR "/assets";
    world = std::make_unique<engine::World>(std::move(options));
    // Objects are created without naming a world, so one has to be current before any helper below
    // runs.
    world->MakeCurrent();
  }
  ~Arena() override { engine::Log::SetConsole(true); }

  engine::GameObject* Box(const char* name, const engine::Vector3& center, const engine::Vector3& size) {
    auto* object = engine::GameObject::Create(name);
    // Bake collects static geometry, so this flag is what brings the box into the navmesh.
    object->SetStatic(true);
    object->transform().SetPosition(center);
    object->AddComponent<engine::BoxCollider>()->SetSize(size);
    return object;
  }
  // A floor of half-size `half` with a fence around it.
  void Yard(float half) {
    // One unit thick and centred at -0.5, which puts the walking surface at y = 0.
    Box("Floor", {0, -0.5f, 0}, {2 * half, 1, 2 * half});
    for (int s : {-1, 1}) {
      // The fence is one unit thick and centred half a unit outside the edge, so for half = 10 its
      // inner face stands exactly at 10.
      Box("Fence", {s * (half + 0.5f), 1.5f, 0}, {1, 3, 2 * half});
      Box("Fence", {0, 1.5f, s * (half + 0.5f)}, {2 * half, 3, 1});
    }
  }
  void Bake() {
    std::vector<engine::Vector3> vertices;
    std::vector<int> triangles;
    engine::Physics::CollectStaticGeometry(*world, engine::LayerMask::Everything(), vertices, triangles);
    auto data = engine::NavMeshBuilder::Build({}, vertices, triangles);
    // A failed ASSERT leaves only this function; the calling test carries on without a navmesh.
    ASSERT_TRUE(data);
    engine::NavMesh::SetData(*world, data);
  }
  CountingHealth* Player(const engine::Vector3& at, float yaw = 0) {
    auto* object = engine::GameObject::Create("Player");
    object->SetTag("Player");
    object->SetLayer(engine::LayerMask::NameToLayer("Player"));
    object->transform().SetPosition(at);
    object->transform().SetEulerAngles({0, yaw, 0});
    auto* cc = object->AddComponent<engine::CharacterController>();
    cc->SetRadius(0.4f);
    cc->SetHeight(1.8f);
    // Half of the 1.8 height, so the object's position is at the feet.
    cc->SetCenter({0, 0.9f, 0});
    return object->AddComponent<CountingHealth>();
  }
  // Returns null if the template cannot be loaded or has no SoldierAgent. The seed is set before
  // the copy sees its first frame, which keeps its choices repeatable.
  SoldierAgent* Spawn(const char* templateName, const engine::Vector3& at, float yaw = 0, int seed = 7) {
    auto* prefab =
        engine::Resources::Load<engine::GameObject>(std::string("Gameplay/Soldiers/") + templateName);
    EXPECT_NE(prefab, nullptr) << templateName;
    if (!prefab) return nullptr;
    auto* copy = engine::Instantiate(*prefab, at, engine::Quaternion::Euler(0, yaw, 0));
    auto* agent = copy->GetComponent<SoldierAgent>();
    if (agent) agent->SetSeed(seed);
    return agent;
  }
  // Time is counted in frames of 1/60 s with the fraction cut off, so 0.5 s is 30 frames. With a
  // condition, the time is the limit and the result tells whether the condition was met; without
  // one the result is true.
  bool RunSeconds(float seconds, const std::function<bool()>& until = {}) {
    int frames = static_cast<int>(seconds * 60);
    if (!until) {
      world->RunFrames(frames);
      return true;
    }
    return world->RunUntil(until, frames);
  }

  std::unique_ptr<engine::World> world;
};

}  // namespace SoldierAI::test
