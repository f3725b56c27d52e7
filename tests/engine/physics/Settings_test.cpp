/*
 * Checks that physics data read from files takes effect in a running world: gravity, ignored layer
 * pairs and the trigger switch from the settings file, and materials and prefabs from the
 * resources folder. The fixture gives each test its own temporary assets folder with a layer list
 * already in it. A test writes its files first and then calls MakeWorld, so the world finds them
 * from its start. One test reads the project's real assets instead.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "PhysicsTestSupport.h"
#include "engine/base/Log.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Resources.h"
#include "engine/scene/TypeRegistration.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing_physics::MakeBox;
using testing_physics::Steps;

class AssetsFolder : public ::testing::Test {
 protected:
  // The asset files below name component and asset types by string, so the types are registered
  // before any world loads such a file.
  AssetsFolder() {
    RegisterPhysicsTypes();
    // Process id and test name together keep test processes that run at the same time out of each
    // other's folders.
    root = fs::temp_directory_path() / ("vardosk-physics-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids come round again, so a folder left by a crashed run could still be here.
    fs::remove_all(root);
    // A layer's number is its place in this list, which makes Player 8, Enemy 9 and Weapon 10. The
    // tests below use these numbers directly.
    Write("Settings/Layers.json",
          R"(["Default", "", "Ignore Raycast", "", "", "", "", "", "Player", "Enemy", "Weapon"])");
  }
  ~AssetsFolder() override { fs::remove_all(root); }
  void Write(const std::string& rel, const std::string& text) {
    fs::create_directories((root / rel).parent_path());
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // text is on disk before the next line runs.
    std::ofstream(root / rel) << text;
  }
  std::unique_ptr<World> MakeWorld() {
    WorldOptions o;
    o.assets = root;
    return std::make_unique<World>(std::move(o));
  }
  fs::path root;
};

TEST(PhysicsSettings, TheProjectFileIgnoresThePlayersOwnWeapon) {
  // The environment variable lets the test run against assets in another place; without it the
  // source tree's own folder is used.
  const char* assets = std::getenv("VARDOSK_ASSETS");
  WorldOptions o;
  o.assets = assets ? fs::path(assets) : fs::path(VARDOSK_SOURCE_DIR) / "assets";
  World world(std::move(o));
  int player = world.Layers().NameToLayer("Player"), weapon = world.Layers().NameToLayer("Weapon");
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(player, weapon));
  // Layer 0 stands for an ordinary pair: it shows that the file ignores chosen pairs and not
  // everything the player touches.
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(player, 0));
  EXPECT_NEAR(Physics::Gravity().y, -9.81f, 1e-6);
  EXPECT_TRUE(Physics::QueriesHitTriggers());
}

TEST_F(AssetsFolder, SettingsFileSetsMatrixAndReportsBadEntries) {
  // The second pair names a layer that is not in the list. It sits between two good pairs so that
  // stopping at the error would lose the last one.
  Write("Settings/Physics.json",
        R"({"gravity": [0, -20, 0], "queriesHitTriggers": false,
            "ignoredLayerPairs": [["Player", "Enemy"], ["Player", "Nobody"], ["Enemy", "Enemy"]]})");
  // The bad pair is reported in the log, so the console is silent just while the file is read.
  Log::SetConsole(false);
  auto world = MakeWorld();
  Log::SetConsole(true);
  auto& physics = Physics::Of(*world);
  EXPECT_EQ(physics.Gravity(), (Vector3{0, -20, 0}));
  EXPECT_FALSE(physics.QueriesHitTriggers());
  EXPECT_TRUE(physics.GetIgnoreLayerCollision(9, 8));
  EXPECT_TRUE(physics.GetIgnoreLayerCollision(9, 9));  // read past the bad pair
  // Neither the Player and Enemy pair nor the broken Player pair may mark Player against itself.
  EXPECT_FALSE(physics.GetIgnoreLayerCollision(8, 8));
  PhysicsSettings s;
  Log::SetConsole(false);
  // One bad entry is enough for Load to return false, even though the good entries of the same
  // file are applied, as the checks above show.
  EXPECT_FALSE(s.Load(root / "Settings" / "Physics.json", world->Layers()));
  Log::SetConsole(true);
}

TEST_F(AssetsFolder, MaterialAssetsMakeThingsBounce) {
  Write("Resources/Rubber.asset",
        R"({"type": "PhysicMaterial", "bounciness": 0.9, "bounceCombine": "Maximum"})");
  auto world = MakeWorld();
  auto* rubber = world->Assets().Load<PhysicMaterial>("Resources/Rubber");
  ASSERT_NE(rubber, nullptr);
  EXPECT_FLOAT_EQ(rubber->Bounciness(), 0.9f);
  EXPECT_EQ(rubber->BounceCombine(), PhysicMaterialCombine::Maximum);
  // The floor has the default material. The Maximum setting on the rubber takes the larger
  // bounciness, so 0.9 is not averaged down by the floor.
  MakeBox("floor", {0, -0.5f, 0}, {20, 1, 20});
  Rigidbody* balls[2];
  for (int i = 0; i < 2; ++i) {
    GameObject* go = GameObject::Create("ball");
    go->transform().SetPosition({static_cast<float>(i) * 3, 2, 0});
    auto* sphere = go->AddComponent<SphereCollider>();
    if (i == 1) sphere->SetSharedMaterial(rubber);
    balls[i] = go->AddComponent<Rigidbody>();
  }
  float highest[2] = {-1, -1};
  bool landed[2] = {false, false};
  for (int step = 0; step < 150; ++step) {
    Steps(*world, 1);
    for (int i = 0; i < 2; ++i) {
      // Upward speed is the sign of a bounce. Heights count from that moment on, otherwise the 2 m
      // starting height would be taken for the highest point.
      if (balls[i]->Velocity().y > 0.5f) landed[i] = true;
      if (landed[i]) highest[i] = std::max(highest[i], balls[i]->transform().Position().y);
    }
  }
  EXPECT_FALSE(landed[0]);  // the default material does not bounce
  ASSERT_TRUE(landed[1]);
  // The centre falls from 2 to 0.5, so 1.5 m. Keeping 0.9 of the speed returns 0.81 of the height,
  // to about 1.7, and 1.2 leaves a wide margin.
  EXPECT_GT(highest[1], 1.2f);  // most of the 1.5 m fall comes back
}

TEST_F(AssetsFolder, CollidersLoadFromPrefabsAndCloneWithTheirFields) {
  Write("Resources/Crate.prefab", R"({"name": "Crate", "components": [
      {"type": "BoxCollider", "size": [2, 1, 2], "isTrigger": true},
      {"type": "Rigidbody", "mass": 3, "isKinematic": true}]})");
  auto world = MakeWorld();
  auto* crate = world->Assets().Load<GameObject>("Resources/Crate");
  ASSERT_NE(crate, nullptr);
  GameObject* copy = Instantiate(*crate, {0, 5, 0}, Quaternion::identity);
  auto* box = copy->GetComponent<BoxCollider>();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->IsTrigger());
  EXPECT_EQ(box->Size(), (Vector3{2, 1, 2}));
  EXPECT_FLOAT_EQ(copy->GetComponent<Rigidbody>()->Mass(), 3);
  // The probe covers x from 0.85 to 0.95. A box 2 wide reaches 1 and is hit, while one of width 1
  // would end at 0.5 and be missed, so the size must have reached the simulation and not just the
  // component's field. The hit also needs queries to include triggers.
  auto found = Physics::OverlapSphere({0.9f, 5, 0}, 0.05f);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0], box);
}

}  // namespace
}  // namespace engine
