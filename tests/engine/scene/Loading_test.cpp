/*
 * Loads scenes, prefabs and data assets from a small project that the fixture writes to a
 * temporary folder, then checks the objects built, the errors logged and the order of hooks. The
 * JSON reaches C++ through the Fields templates: a key finds the member named there, and paths,
 * "@" names and enum names become references, assets and values. Tests that need further files
 * write them before they make their World. Loads run either at once through LoadSceneNow or over
 * frames through LoadSceneAsync, whose AsyncOperation reports progress and failure.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Recorder.h"
#include "engine/base/Log.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TypeRegistration.h"
#include "engine/scene/World.h"

using namespace engine;
using namespace enginetest;
namespace fs = std::filesystem;

namespace {

enum class Team { Red, Blue };
}  // namespace

// Needs the unnamed namespace closed around it, as a specialization must be declared in engine or
// a namespace that encloses it. The names follow the enumerators' order, so "Blue" stands at index
// 1, the value of Team::Blue.
template <>
struct engine::EnumNames<Team> {
  static constexpr std::string_view names[] = {"Red", "Blue"};
};

namespace {

struct WeaponConfig : DataAsset {
  float damage = 1;
  std::string title;
  Team team = Team::Red;
  template <class V>
  void Fields(V& v) {
    v("damage", damage);
    v("title", title);
    v("team", team);
  }
};

// Covers many kinds of field a loader has to fill, from plain numbers to references within the
// tree, a shared asset and a prefab. Deriving from Recorder makes a loaded Soldier write its hooks
// to the journal, which shows whether a scene ran.
struct Soldier : Recorder {
  int health = 0;
  Vector3 aim;
  Color tint;
  Ref<Transform> muzzle;
  Ref<Soldier> leader;
  // A plain pointer to an asset shared with Resources::Load; the Soldier doesn't own it.
  WeaponConfig* weapon = nullptr;
  Ref<GameObject> bulletPrefab;
  LayerMask mask;
  template <class V>
  void Fields(V& v) {
    v("health", health);
    v("aim", aim);
    v("tint", tint);
    // Required turns a missing muzzle into a load error, so the fixture's valid scenes and prefabs
    // set one for their soldiers.
    v("muzzle", muzzle, FieldFlags::Required);
    v("leader", leader);
    v("weapon", weapon);
    v("bulletPrefab", bulletPrefab);
    v("mask", mask);
  }
};

class LoadingTest : public ::testing::Test {
 protected:
  LoadingTest() {
    // Setting SHOWLOG to any value, even an empty one, keeps the log on the console.
    Log::SetConsole(getenv("SHOWLOG") != nullptr);
    gJournal = &journal;
    // The names must match the "type" strings in the files below, and registration has to come
    // before a load.
    RegisterType<Soldier>("Soldier");
    RegisterType<WeaponConfig>("WeaponConfig");
    // Process id and test name keep runs that overlap out of each other's folder; remove_all then
    // clears what an earlier run with the same id left.
    root = fs::temp_directory_path() / ("vardosk-loading-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    // The position is the build index: Main 0, Second 1, Broken 2.
    Write("Settings/Scenes.json", R"(["Main", "Second", "Broken"])");
    // The position is the layer number, with empty strings for unnamed slots: Player is 8 and
    // Enemy 9.
    Write("Settings/Layers.json",
          R"(["Default", "", "Ignore Raycast", "", "", "", "", "", "Player", "Enemy"])");
    Write("Resources/Rifle.asset",
          R"({"type": "WeaponConfig", "damage": 12.5, "title": "Rifle", "team": "Blue"})");
    Write("Resources/Bullet.prefab", R"({"name": "Bullet", "layer": "Enemy"})");
    // Paths in a prefab start at its root, so "Gun/Muzzle" needs no "Grunt" and "." is the root
    // itself. They hold for an instance under another name, such as Grunt A.
    Write("Resources/Grunt.prefab", R"({
      "name": "Grunt",
      "components": [{"type": "Soldier", "health": 50, "muzzle": "Gun/Muzzle", "leader": ".",
                      "weapon": "@Resources/Rifle", "bulletPrefab": "@Resources/Bullet", "mask": ["Player", "Enemy"]}],
      "children": [{"name": "Gun", "position": [0, 1, 0], "children": [{"name": "Muzzle", "position": [0, 0, 1]}]}]
    })");
    // Paths in a scene start with the name of a root object, as in "Boss/Tip". The second entry is
    // an instance of the prefab, with a health override for its Soldier.
    Write("Scenes/Main.scene", R"({"objects": [
      {"name": "Boss", "tag": "Player", "layer": 8, "position": [1, 2, 3], "rotation": [0, 90, 0],
       "components": [{"type": "Soldier", "health": 7, "aim": {"x": 1, "y": 0, "z": 0}, "tint": "#FF000080",
                       "muzzle": "Boss/Tip", "leader": "Boss"}],
       "children": [{"name": "Tip"}]},
      {"prefab": "Resources/Grunt", "name": "Grunt A", "position": [5, 0, 0], "overrides": {"Soldier": {"health": 80}}}
    ]})");
    Write("Scenes/Second.scene",
          R"({"objects": [{"name": "Lonely", "components": [{"type": "Soldier", "muzzle": "Lonely"}]}]})");
    Write("Scenes/Broken.scene", R"({"objects": [
      {"name": "A", "wings": 2, "components": [{"type": "Soldier", "muzzle": "A/Nowhere", "speed": 3},
                                               {"type": "Unheard"}]}
    ]})");
  }
  ~LoadingTest() override {
    gJournal = nullptr;
    Log::SetConsole(true);
    fs::remove_all(root);
  }
  void Write(const std::string& rel, const std::string& text) {
    fs::create_directories((root / rel).parent_path());
    // The temporary stream closes at the end of this statement, so the text is written out before
    // a World reads it.
    std::ofstream(root / rel) << text;
  }
  std::unique_ptr<World> MakeWorld() {
    WorldOptions o;
    o.assets = root;
    return std::make_unique<World>(std::move(o));
  }
  Journal journal;
  fs::path root;
};

TEST_F(LoadingTest, ASceneLoadsWithItsFieldsPrefabInstancesAndReferences) {
  auto world = MakeWorld();
  ASSERT_TRUE(world->Scenes().LoadSceneNow("Main"));
  Scene& scene = world->ActiveScene();
  EXPECT_EQ(scene.Name(), "Main");
  EXPECT_EQ(scene.BuildIndex(), 0);
  GameObject* boss = scene.FindRoot("Boss");
  ASSERT_NE(boss, nullptr);
  EXPECT_EQ(boss->Tag(), "Player");
  EXPECT_EQ(boss->Layer(), 8);
  EXPECT_TRUE(boss->transform().Position() == (Vector3{1, 2, 3}));
  // 90 degrees about y turn forward, +z, to +x.
  EXPECT_TRUE(boss->transform().Forward() == Vector3::right);
  auto* s = boss->GetComponent<Soldier>();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->health, 7);
  EXPECT_TRUE(s->aim == Vector3::right);
  // #FF000080 ends in alpha 0x80, which is 128 of 255, about 0.502.
  EXPECT_NEAR(s->tint.a, 128 / 255.0f, 1e-3);
  EXPECT_EQ(s->muzzle.get(), boss->transform().Find("Tip"));
  EXPECT_EQ(s->leader.get(), s);

  GameObject* grunt = scene.FindRoot("Grunt A");
  ASSERT_NE(grunt, nullptr);
  auto* g = grunt->GetComponent<Soldier>();
  EXPECT_EQ(g->health, 80) << "the override wins";
  EXPECT_EQ(g->leader.get(), g) << "the prefab's self reference points at the instance";
  EXPECT_EQ(g->muzzle.get(), grunt->transform().Find("Gun/Muzzle"));
  ASSERT_NE(g->weapon, nullptr);
  EXPECT_FLOAT_EQ(g->weapon->damage, 12.5f);
  EXPECT_EQ(g->weapon->team, Team::Blue);
  EXPECT_EQ(g->weapon, Resources::Load<WeaponConfig>("Rifle")) << "assets are shared";
  ASSERT_TRUE(g->bulletPrefab);
  EXPECT_EQ(g->bulletPrefab->Layer(), 9);
  // Bits 8 and 9, for Player and Enemy: 256 + 512 = 768.
  EXPECT_EQ(g->mask.value, (1 << 8) | (1 << 9));
  // Instance (5, 0, 0), plus Gun (0, 1, 0), plus Muzzle (0, 0, 1).
  EXPECT_TRUE(grunt->transform().Find("Gun/Muzzle")->Position() == (Vector3{5, 1, 1}));
}

TEST_F(LoadingTest, LoadErrorsNameTheFileTheObjectAndTheField) {
  auto world = MakeWorld();
  LogCapture log;
  EXPECT_FALSE(world->Scenes().LoadSceneNow("Broken"));
  EXPECT_TRUE(log.Contains("Scene 'Broken' couldn't be loaded", LogLevel::Error));
  EXPECT_TRUE(log.Contains("object 'A', field 'wings': unknown key"));
  EXPECT_TRUE(log.Contains("component 'Soldier', field 'speed': unknown field"));
  EXPECT_TRUE(log.Contains("unknown component type 'Unheard'"));
  EXPECT_TRUE(log.Contains("no object at path 'A/Nowhere'"));
  EXPECT_TRUE(log.Contains("Broken.scene"));
  EXPECT_EQ(world->ActiveScene().Name(), "Untitled") << "the old scene stays";
  EXPECT_TRUE(journal.lines.empty()) << "nothing of a failed scene runs";

  EXPECT_FALSE(world->Scenes().LoadSceneNow("Missing"));
  EXPECT_TRUE(log.Contains("Scene 'Missing' couldn't be loaded"));
}

TEST_F(LoadingTest, AssetErrorsAndMissesAreReportedOnce) {
  Write("Resources/Bad.asset", R"({"type": "WeaponConfig", "damage": "lots"})");
  Write("Resources/Worse.asset", R"({"type": "WeaponConfig", )");
  Write("Resources/Needy.prefab", R"({"components": [{"type": "Soldier"}]})");
  auto world = MakeWorld();
  LogCapture log;
  EXPECT_EQ(Resources::Load<WeaponConfig>("Bad"), nullptr);
  EXPECT_TRUE(log.Contains("field 'damage': expected a number"));
  EXPECT_EQ(Resources::Load<WeaponConfig>("Worse"), nullptr);
  EXPECT_TRUE(log.Contains("invalid JSON"));
  EXPECT_EQ(Resources::Load<GameObject>("Needy"), nullptr);
  EXPECT_TRUE(log.Contains("field 'muzzle': is required but empty"));
  EXPECT_EQ(Resources::Load<WeaponConfig>("Nothing"), nullptr);
  // The second miss is silent, hence a count of 1 for two loads.
  EXPECT_EQ(Resources::Load<WeaponConfig>("Nothing"), nullptr);
  EXPECT_EQ(log.Count("No asset 'Resources/Nothing'"), 1);
  // Asking for a component type returns the one on the prefab itself, whose health is 50; the 80
  // in Main.scene belongs to the instance.
  EXPECT_EQ(Resources::Load<Soldier>("Grunt")->health, 50);
}

TEST_F(LoadingTest, AsyncLoadHoldsAtNineTenthsUntilActivationIsAllowedAndRunsEveryAwakeBeforeAnyStart) {
  auto world = MakeWorld();
  GameObject* keeper = GameObject::Create("Keeper");
  keeper->AddComponent<Recorder>();
  DontDestroyOnLoad(keeper);
  GameObject* doomed = GameObject::Create("Doomed");
  doomed->AddComponent<Recorder>();
  world->Frame();
  journal.lines.clear();

  AsyncOperation op = SceneManager::Instance().LoadSceneAsync("Main");
  op.SetAllowSceneActivation(false);
  world->RunFrames(10);
  EXPECT_FLOAT_EQ(op.Progress(), 0.9f);
  EXPECT_FALSE(op.IsDone());
  EXPECT_EQ(world->ActiveScene().Name(), "Untitled");
  EXPECT_EQ(journal.Count("Boss.Awake"), 0) << "nothing of the new scene runs before activation";
  op.SetAllowSceneActivation(true);
  world->Frame();
  EXPECT_TRUE(op.IsDone());
  EXPECT_FLOAT_EQ(op.Progress(), 1.0f);
  EXPECT_EQ(world->ActiveScene().Name(), "Main");
  EXPECT_GE(journal.IndexOf("Doomed.OnDestroy"), 0);
  EXPECT_LT(journal.IndexOf("Doomed.OnDestroy"), journal.IndexOf("Boss.Awake")) << "the old scene goes first";
  EXPECT_EQ(journal.Count("Keeper.OnDisable"), 0) << "a persistent object survives";
  world->Frame();
  // The later of the two enables against the earlier of the two starts covers the four pairings in
  // one comparison.
  int lastEnable = std::max(journal.IndexOf("Boss.OnEnable"), journal.IndexOf("Grunt A.OnEnable"));
  int firstStart = std::min(journal.IndexOf("Boss.Start"), journal.IndexOf("Grunt A.Start"));
  EXPECT_GE(firstStart, 0);
  EXPECT_LT(lastEnable, firstStart);
}

TEST_F(LoadingTest, AFailedAsyncLoadIsDoneWithAnErrorAndLaterLoadsRunInTurn) {
  auto world = MakeWorld();
  AsyncOperation bad = SceneManager::Instance().LoadSceneAsync("Broken");
  AsyncOperation good = SceneManager::Instance().LoadSceneAsync(1);
  // Both loads were queued before a frame ran; waiting for the second shows that the failed first
  // one doesn't block the queue.
  EXPECT_TRUE(world->RunUntil([&] { return good.IsDone(); }, 20));
  EXPECT_TRUE(bad.IsDone());
  EXPECT_TRUE(bad.Failed());
  EXPECT_NE(bad.Error().find("Broken"), std::string::npos);
  EXPECT_FALSE(good.Failed());
  EXPECT_EQ(world->ActiveScene().Name(), "Second");
  AsyncOperation outOfRange = SceneManager::Instance().LoadSceneAsync(7);
  // Fails inside the call: no frame has run since.
  EXPECT_TRUE(outOfRange.IsDone());
  EXPECT_TRUE(outOfRange.Failed());
}

}  // namespace

namespace {

// Hostile files fail their load with a named error and the old scene stays: numbers no double holds,
// and nesting deep enough to exhaust the stack of a recursive builder.
TEST_F(LoadingTest, HostileScenesAndPrefabsFailWithANamedError) {
  std::string deep;
  // One level opens an object and an array, so 20000 levels nest 40000 brackets; the second loop
  // closes them from the inside out.
  for (int i = 0; i < 20000; ++i) deep += R"({"name": "n", "children": [)";
  deep += "{}";
  for (int i = 0; i < 20000; ++i) deep += "]}";
  struct Case {
    const char* name;
    std::string scene;
    const char* error;
  };
  const Case cases[] = {
      {"huge number", R"({"objects": [1e400]})", "invalid JSON"},
      {"huge number in a field", R"({"objects": [{"name": "A", "position": [1e400, 0, 0]}]})",
       "invalid JSON"},
      {"deep nesting", R"({"objects": [)" + deep + "]}", "nested deeper than"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Write("Scenes/Hostile.scene", c.scene);
    // Cuts out the contents of the "objects" array, from after the first '[' to before the last
    // ']', so the same bad input is tried as a prefab. For the first case that leaves 1e400 alone.
    Write("Resources/Hostile.prefab",
          c.scene.substr(c.scene.find('[') + 1, c.scene.rfind(']') - c.scene.find('[') - 1));
    auto world = MakeWorld();
    // Leaves a scene other than the initial Untitled active, so the check on the old scene can
    // tell them apart.
    ASSERT_TRUE(SceneManager::Instance().LoadSceneNow("Second"));
    LogCapture log;
    AsyncOperation load = SceneManager::Instance().LoadSceneAsync("Hostile");
    EXPECT_TRUE(world->RunUntil([&] { return load.IsDone(); }, 20));
    EXPECT_TRUE(load.Failed());
    EXPECT_NE(load.Error().find(c.error), std::string::npos) << load.Error();
    EXPECT_EQ(world->ActiveScene().Name(), "Second");
    EXPECT_EQ(Resources::Load<GameObject>("Hostile"), nullptr);
  }
}

TEST_F(LoadingTest, AnOverlayFolderAddsAssetsAfterTheMainOnes) {
  // Lies beside root, not in it, so the fixture's destructor doesn't remove it and the test does
  // so at its end.
  fs::path overlay = root.string() + "-overlay";
  fs::create_directories(overlay / "Resources");
  std::ofstream(overlay / "Resources" / "Generated.txt") << "made by the build";
  // Shares the path Resources/Rifle with the main folder's Rifle.asset, as extensions are not part
  // of an asset path.
  std::ofstream(overlay / "Resources" / "Rifle.txt") << "shadowed";
  WorldOptions o;
  o.assets = root;
  o.extraAssets = {overlay};
  World world(std::move(o));
  auto* text = Resources::Load<TextAsset>("Generated");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->Text(), "made by the build");
  EXPECT_EQ(text->AssetPath(), "Resources/Generated");
  EXPECT_NE(Resources::Load<WeaponConfig>("Rifle"), nullptr) << "the main folder's file still loads";
  fs::remove_all(overlay);
}

}  // namespace
