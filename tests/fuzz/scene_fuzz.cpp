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

// One world for the run (making one per input costs more than the load). Each input is a file of a
// new name, so the asset database's cache of loads and misses never answers for an earlier input.
engine::World* world = nullptr;  // lives until the process ends
int serial = 0;

std::string Fresh(const char* stem) { return stem + std::to_string(++serial); }

// Writes the file, shows it to the asset database, and removes it again when the input is done.
struct InputFile {
  fs::path path;
  InputFile(const fs::path& file, std::string_view text) : path(file) {
    FUZZ_REQUIRE(engine::Files::WriteAll(path, text));
    world->Assets().Rescan();
  }
  ~InputFile() {
    std::error_code ignored;
    fs::remove(path, ignored);
  }
};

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
  std::string name = Fresh("Fuzzed");
  InputFile file(Root() / "Scenes" / (name + ".scene"), text);
  FUZZ_REQUIRE(world->ActiveScene().Name() == "Base");
  if (!world->Scenes().LoadSceneNow(name)) {
    FUZZ_REQUIRE(world->ActiveScene().Name() == "Base");
    return;
  }
  FUZZ_REQUIRE(world->ActiveScene().Name() == name);
  FUZZ_REQUIRE(world->Scenes().LoadSceneNow("Base"));
  FUZZ_REQUIRE(ObjectCount(world->ActiveScene()) == 1);
}

void FuzzPrefab(std::string_view text) {
  std::string name = Fresh("FuzzedPrefab");
  InputFile file(Root() / "Resources" / (name + ".prefab"), text);
  auto* prefab = world->Assets().Load<engine::GameObject>("Resources/" + name);
  if (!prefab) {
    FUZZ_REQUIRE(world->Assets().LastError().find(name) != std::string::npos);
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
  std::string name = Fresh("FuzzedData");
  InputFile file(Root() / "Resources" / (name + ".asset"), text);
  auto* asset = world->Assets().LoadAny("Resources/" + name, [](engine::Asset&) { return true; });
  if (!asset) FUZZ_REQUIRE(world->Assets().LastError().find(name) != std::string::npos);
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
  engine::WorldOptions options;
  options.assets = Root();
  options.extraAssets = {VARDOSK_SOURCE_DIR "/assets", VARDOSK_GENERATED_ASSETS};
  world = new engine::World(std::move(options));
  world->MakeCurrent();
  FUZZ_REQUIRE(world->Scenes().LoadSceneNow("Base"));
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::string_view text = vardosk::fuzz::Text({data + 1, size - 1});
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
