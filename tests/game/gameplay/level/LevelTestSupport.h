#pragma once
// A level scene written into a temporary assets folder and loaded into a fresh headless world, with a
// stand-in player health and screens that count their calls.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/Registry.h"
#include "engine/base/Log.h"
#include "engine/input/InputTypes.h"
#include "engine/physics/Physics.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "engine/scene/TypeRegistration.h"
#include "engine/scene/World.h"
#include "game/gameplay/GameplayTypes.h"
#include "game/gameplay/level/GameManager.h"
#include "game/gameplay/player/IHealth.h"
#include "tests/engine/platform/TempFolder.h"

namespace leveltest {

class FakeHealth : public engine::Behaviour, public Ferrox::Runtime::IHealth {
 public:
  HealthChanged& OnHealthChanged() override { return changed; }
  int GetHealth() const override { return health; }
  void SetHealth(int value) override { health = value; }
  int GetMaxHealth() const override { return maxHealth; }
  void SetMaxHealth(int value) override { health = maxHealth = value; }
  bool IsAlive() const override { return health > 0; }
  void TakeDamage(int damage) override { health -= damage; }
  void TakeDamage(int damage, engine::Transform*) override { TakeDamage(damage); }

  template <class V>
  void Fields(V& v) {
    v("health", health);
  }

  int health = 100;
  int maxHealth = 100;
  HealthChanged changed;
};

class FakeHud : public engine::Behaviour, public ILevelHud {
 public:
  void SetMercenaryHealth(Ferrox::Runtime::IHealth* health) override { bound.push_back(health); }
  std::vector<Ferrox::Runtime::IHealth*> bound;
};

class FakeEndScreen : public engine::Behaviour, public ILevelEndScreen {
 public:
  void Show(std::function<void()> c, std::function<void()> r, std::function<void()> u) override {
    ++shown;
    shownAt = engine::Time::GameTime();
    continueAction = std::move(c);
    retry = std::move(r);
    upgrade = std::move(u);
  }
  int shown = 0;
  float shownAt = -1;
  std::function<void()> continueAction, retry, upgrade;
};

class FakePauseScreen : public engine::Behaviour, public ILevelPauseScreen {
 public:
  void Show(std::function<void()> r, std::function<void()> m) override {
    ++shown;
    open = true;
    resume = std::move(r);
    mainMenu = std::move(m);
  }
  bool IsShown() const override { return open; }
  void Hide() override { open = false; }
  int shown = 0;
  bool open = false;
  std::function<void()> resume, mainMenu;
};

inline void RegisterTestTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  app::RegisterAllTypes();
  engine::RegisterType<FakeHealth>("FakeHealth");
  engine::RegisterType<FakeEndScreen>("FakeEndScreen");
  engine::RegisterType<FakeHud>("FakeHud");
  engine::RegisterType<FakePauseScreen>("FakePauseScreen");
}

class LevelTest : public ::testing::Test {
 protected:
  LevelTest() {
    engine::Log::SetConsole(std::getenv("SHOWLOG") != nullptr);
    // A level asks the application object for the profile, which reads the save in the data folder:
    // keep it in the test's own folder, never the developer's.
    engine::DataFolder::SetOverride(temp / "data");
    engine::KeyValueStore::SetDefault(std::make_unique<engine::KeyValueStore>(temp / "data" / "prefs.json"));
    RegisterTestTypes();
    Write("Settings/Scenes.json", R"(["Level"])");
    std::filesystem::create_directories(temp / "Settings");
    std::filesystem::copy_file(std::filesystem::path(VARDOSK_SOURCE_DIR) / "assets/Settings/Layers.json",
                               temp / "Settings/Layers.json");
    // No application object: a template of that name without one makes none, whatever ran before in
    // this process, so the level takes its fallback level and squad.
    Write("Resources/App.prefab", R"({"name": "App"})");
    // A soldier that only has a health and one body zone: it stands where it spawned.
    Write("Resources/Dummy.prefab", R"({"name": "Dummy", "layer": "AI Enemy",
      "components": [{"type": "SoldierHealth", "_maxHealth": 100}],
      "children": [{"name": "Zone", "layer": "ColliderInactiveLayer", "position": [0, 1, 0],
                    "components": [{"type": "BoxCollider"}]}]})");
  }
  ~LevelTest() override {
    world.reset();
    engine::KeyValueStore::SetDefault(nullptr);
    engine::DataFolder::SetOverride({});
    engine::Log::SetConsole(true);
  }

  void Write(const std::string& rel, const std::string& text) {
    std::filesystem::create_directories((temp / rel).parent_path());
    std::ofstream(temp / rel) << text;
  }

  // The level scene: a player at the origin with two spots, the screens, and a GameManager with the
  // given extra fields (a JSON object's members, without braces), plus any further objects.
  void WriteLevel(const std::string& managerFields, const std::string& extraObjects = "",
                  const std::string& playerTag = "Player") {
    std::string fields =
        R"("_playerSpots": ["Spot0", "Spot1"], "_enemySpawnPacks": [{"_minLvl": 0, "_maxLvl": 100}])";
    if (!managerFields.empty()) fields += ", " + managerFields;
    Write("Scenes/Level.scene", R"({"objects": [
      {"name": "Player", "tag": ")" +
                                    playerTag + R"(", "components": [{"type": "FakeHealth"}]},
      {"name": "Spot0", "position": [10, 0, 0], "components": [{"type": "PlayerSpots"}]},
      {"name": "Spot1", "position": [0, 0, 10], "rotation": [0, 90, 0], "components": [{"type": "PlayerSpots"}]},
      {"name": "Screens", "components": [{"type": "FakeEndScreen"}, {"type": "FakePauseScreen"}, {"type": "FakeHud"}]},
      {"name": "Level", "components": [{"type": "GameManager", )" +
                                    fields + "}]}" + extraObjects + "]}");
  }

  // Loads the level without running a frame (the level starts on the first frame).
  GameManager* Load(int level = 1) {
    world.reset();  // the old world's end would leave no current world
    engine::WorldOptions o;
    o.assets = temp.Path();
    // The shipped soldier templates and data, under the test's own files.
    o.extraAssets.push_back(std::filesystem::path(VARDOSK_SOURCE_DIR) / "assets");
    world = std::make_unique<engine::World>(std::move(o));
    if (!world->Scenes().LoadSceneNow("Level")) return nullptr;
    GameManager* gm = GameManager::Instance();
    if (gm) gm->SetFallbackLevel(level);
    return gm;
  }

  template <class T>
  T* Find(const char* name) {
    engine::GameObject* go = engine::GameObject::Find(name);
    return go ? go->GetComponent<T>() : nullptr;
  }
  FakeHealth* PlayerHealth() { return Find<FakeHealth>("Player"); }
  FakeEndScreen* EndScreen() { return Find<FakeEndScreen>("Screens"); }
  FakePauseScreen* PauseScreen() { return Find<FakePauseScreen>("Screens"); }
  FakeHud* Hud() { return Find<FakeHud>("Screens"); }

  void RunSeconds(float seconds) { world->RunFrames(static_cast<int>(seconds * 60 + 0.5f)); }

  engine::test::TempFolder temp;
  std::unique_ptr<engine::World> world;
};

}  // namespace leveltest
