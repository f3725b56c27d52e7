// Scenes, prefabs and data assets as the game loads them, over the shipped assets (so references to
// real templates and catalogue entries resolve). A load either succeeds or fails with an error that
// names the file, leaving the scene that was active; a loaded scene unloads whole; a prefab
// instantiates into equal copies that go away whole.
#include <filesystem>
#include <memory>
#include <string>

#include "app/Registry.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Files.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "tests/fuzz/FuzzSupport.h"

namespace fs = std::filesystem;

namespace {

const fs::path& Root() {
  static const fs::path root = vardosk::fuzz::ScratchFolder() / "assets";
  return root;
}

// Each input gets a world of its own: the asset database caches what it loaded (and what failed).
std::unique_ptr<engine::World> MakeWorld() {
  engine::WorldOptions options;
  options.assets = Root();
  options.extraAssets = {VARDOSK_SOURCE_DIR "/assets", VARDOSK_GENERATED_ASSETS};
  auto world = std::make_unique<engine::World>(std::move(options));
  world->MakeCurrent();
  return world;
}

std::size_t ObjectCount(engine::Scene& scene) {
  std::size_t count = 0;
  for (auto* root : scene.GetRootGameObjects())
    count += root->GetComponentsInChildren<engine::Transform>(true).size();
  return count;
}

// Names and shapes of two trees, compared level by level.
bool SameShape(engine::Transform& a, engine::Transform& b) {
  if (a.gameObject().Name() != b.gameObject().Name() || a.ChildCount() != b.ChildCount()) return false;
  for (int i = 0; i < a.ChildCount(); ++i)
    if (!SameShape(*a.GetChild(i), *b.GetChild(i))) return false;
  return true;
}

void FuzzScene(std::string_view text) {
  FUZZ_REQUIRE(engine::Files::WriteAll(Root() / "Scenes" / "Fuzzed.scene", text));
  auto world = MakeWorld();
  FUZZ_REQUIRE(world->Scenes().LoadSceneNow("Base"));
  if (!world->Scenes().LoadSceneNow("Fuzzed")) {
    FUZZ_REQUIRE(world->ActiveScene().Name() == "Base");
    return;
  }
  FUZZ_REQUIRE(world->ActiveScene().Name() == "Fuzzed");
  FUZZ_REQUIRE(world->Scenes().LoadSceneNow("Base"));
  FUZZ_REQUIRE(ObjectCount(world->ActiveScene()) == 1);
}

void FuzzPrefab(std::string_view text) {
  FUZZ_REQUIRE(engine::Files::WriteAll(Root() / "Resources" / "Fuzzed.prefab", text));
  auto world = MakeWorld();
  FUZZ_REQUIRE(world->Scenes().LoadSceneNow("Base"));
  auto* prefab = world->Assets().Load<engine::GameObject>("Resources/Fuzzed");
  if (!prefab) {
    FUZZ_REQUIRE(world->Assets().LastError().find("Fuzzed") != std::string::npos);
    return;
  }
  std::size_t before = ObjectCount(world->ActiveScene());
  engine::GameObject* first = engine::Instantiate(*prefab);
  engine::GameObject* second = engine::Instantiate(*prefab);
  FUZZ_REQUIRE(first && second && SameShape(first->transform(), second->transform()));
  FUZZ_REQUIRE(SameShape(prefab->transform(), first->transform()));
  world->DestroyImmediate(first);
  world->DestroyImmediate(second);
  FUZZ_REQUIRE(world->Scenes().LoadSceneNow("Base"));
  FUZZ_REQUIRE(ObjectCount(world->ActiveScene()) == before);
}

void FuzzDataAsset(std::string_view text) {
  FUZZ_REQUIRE(engine::Files::WriteAll(Root() / "Resources" / "FuzzedData.asset", text));
  auto world = MakeWorld();
  auto* asset = world->Assets().LoadAny("Resources/FuzzedData", [](engine::Asset&) { return true; });
  if (!asset) FUZZ_REQUIRE(world->Assets().LastError().find("FuzzedData") != std::string::npos);
}

}  // namespace

static void Setup() {
  app::RegisterAllTypes();
  // Objects that wake up (the application object, services) keep their files in the scratch folder.
  engine::DataFolder::SetOverride(vardosk::fuzz::ScratchFolder() / "data");
  engine::KeyValueStore::SetDefault(
      std::make_unique<engine::KeyValueStore>(vardosk::fuzz::ScratchFolder() / "data" / "prefs.json"));
  fs::create_directories(Root() / "Scenes");
  fs::create_directories(Root() / "Resources");
  // The scene every input starts from and goes back to: one object.
  FUZZ_REQUIRE(
      engine::Files::WriteAll(Root() / "Scenes" / "Base.scene", R"({"objects": [{"name": "Base"}]})"));
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::string_view text = vardosk::fuzz::Text({data + 1, size - 1});
  // Prefab and data asset files are deleted between inputs so a scene never sees the last one's.
  std::error_code ignored;
  fs::remove(Root() / "Resources" / "Fuzzed.prefab", ignored);
  fs::remove(Root() / "Resources" / "FuzzedData.asset", ignored);
  fs::remove(Root() / "Scenes" / "Fuzzed.scene", ignored);
  switch (data[0] % 3) {
    case 0:
      FuzzScene(text);
      break;
    case 1:
      FuzzPrefab(text);
      break;
    default:
      FuzzDataAsset(text);
      break;
  }
  return 0;
}

VARDOSK_FUZZ_SEEDS(seeds) {
  auto add = [&](const std::string& name, char mode, const fs::path& file) {
    auto text = engine::Files::ReadAll(file);
    if (!text) std::exit(1);
    seeds.Add(name, std::string(1, mode) + *text);
  };
  const fs::path assets = VARDOSK_SOURCE_DIR "/assets";
  add("splash-scene", 0, assets / "Scenes/Splash.scene");
  add("loading-scene", 0, assets / "Scenes/Loading.scene");
  seeds.Add("small-scene",
            std::string(1, '\0') +
                R"({"objects": [{"name": "Crate", "position": [0, 1, 0], "children": [{"name": "Lid"}],)"
                R"( "components": [{"type": "BoxCollider"}]}, {"prefab": "Resources/App", "name": "App"}]})");
  add("app-prefab", 1, assets / "Resources/App.prefab");
  add("weapon-data", 2, assets / "Resources/Weapons/P9.asset");
  add("region-data", 2, assets / "Resources/Regions/Harbor.asset");
}
