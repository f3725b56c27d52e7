// The shipped arenas and packs: every level of every region can be played and won.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/Registry.h"
#include "engine/base/Log.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/platform/DataFolder.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "game/gameplay/ai/CoverPoint.h"
#include "game/gameplay/ai/SoldierHealth.h"
#include "game/gameplay/ai/SoldierHitZone.h"
#include "game/gameplay/level/GameManager.h"
#include "game/model/RegionData.h"
#include "tests/engine/platform/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Loads the real assets instead of written test levels, so a failure here points at the shipped
// data as often as at the code.
class LevelContentTest : public ::testing::Test {
 protected:
  LevelContentTest() {
    // The log stays quiet unless the SHOWLOG environment variable is set, to whatever value.
    engine::Log::SetConsole(std::getenv("SHOWLOG") != nullptr);
    app::RegisterAllTypes();
    // Saved data goes to a temporary folder, so the test neither reads nor changes the user's own.
    // This is set before the world is created.
    engine::DataFolder::SetOverride(temp.Path());
    engine::WorldOptions options;
    options.assets = VARDOSK_SOURCE_DIR "/assets";
    world = std::make_unique<engine::World>(std::move(options));
    world->MakeCurrent();
  }
  ~LevelContentTest() override {
    // The world goes first, while the temporary data folder is still in force; only then is the
    // override lifted.
    world.reset();
    engine::DataFolder::SetOverride({});
    engine::Log::SetConsole(true);
  }

  // Reads the folder rather than a fixed list, so a new region is picked up by itself. The order
  // is whatever the file system gives, and an asset that fails to load is caught by the caller's
  // null check.
  std::vector<RegionData*> Regions() {
    std::vector<RegionData*> out;
    for (const auto& e : fs::directory_iterator(fs::path(VARDOSK_SOURCE_DIR) / "assets/Resources/Regions"))
      if (e.path().extension() == ".asset")
        out.push_back(engine::Resources::Load<RegionData>("Regions/" + e.path().stem().string()));
    return out;
  }

  // What a soldier template must have for the level to count and hit it: a health on the root and
  // no collider there a ray could hit, 11 zones on distinct body parts (the head at least x2), all on
  // one live layer that the spawn check sees.
  void CheckSoldier(const engine::GameObject& soldier, engine::LayerMask checkMask,
                    const std::string& where) {
    SCOPED_TRACE(where + " " + soldier.Name());
    // A failed assertion returns from this helper only, so the caller goes on with the next
    // soldier.
    ASSERT_NE(soldier.GetComponent<SoldierAI::SoldierHealth>(), nullptr);
    for (auto* collider : soldier.GetComponents<engine::Collider>())
      EXPECT_TRUE(collider->IsTrigger()) << "a ray-hittable collider on the root";
    auto zones = soldier.GetComponentsInChildren<SoldierAI::SoldierHitZone>(true);
    ASSERT_EQ(zones.size(), 11u);
    // Sets drop repeats: 11 zones that give 11 different parts have no part twice, and a single
    // entry in layers means the zones share one layer.
    std::set<int> parts, layers;
    for (auto* zone : zones) {
      parts.insert(zone->BodyPartIndex());
      layers.insert(zone->gameObject().Layer());
      if (zone->BodyPartIndex() == 2) {
        EXPECT_GE(zone->DamageMultiplier(), 2.0f) << "the head";
      }
    }
    EXPECT_EQ(parts, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    ASSERT_EQ(layers.size(), 1u);
    EXPECT_TRUE(checkMask.Contains(*layers.begin())) << "a live soldier must make a spawn point busy";
  }

  engine::test::TempFolder temp;
  std::unique_ptr<engine::World> world;
};

TEST_F(LevelContentTest, EveryLevelOfEveryRegionHasItsSceneAPackWithGoodSoldiersAndFarSpawnPoints) {
  std::vector<RegionData*> regions = Regions();
  // Catches a region that was added or lost, along with the level total at the end.
  ASSERT_EQ(regions.size(), 3u);
  int levels = 0;
  for (RegionData* region : regions) {
    ASSERT_NE(region, nullptr);
    SCOPED_TRACE(region->SceneName());
    ASSERT_TRUE(world->Scenes().LoadSceneNow(region->SceneName()));
    GameManager* gm = GameManager::Instance();
    ASSERT_NE(gm, nullptr);
    engine::LayerMask mask = gm->CheckLayerMask();
    EXPECT_FALSE(mask.Contains(engine::LayerMask::NameToLayer("Ragdoll")))
        << "bodies would block spawn points";

    // A copy, so the shared list can be appended behind the scene's own packs. The pack pointers
    // taken below point into it, so it must not grow after this block.
    std::vector<EnemySpawnPack> packs = gm->EnemySpawnPacks();
    if (gm->PackList())
      packs.insert(packs.end(), gm->PackList()->Packs().begin(), gm->PackList()->Packs().end());
    // Many levels share the same templates, so each one is checked once per region, under the
    // first level that uses it.
    std::set<const engine::GameObject*> checked;
    for (int level = 1; level <= region->TotalLevel(); ++level, ++levels) {
      const EnemySpawnPack* pack = GameManager::MatchingPack(packs, level);
      ASSERT_NE(pack, nullptr) << "level " << level;
      ASSERT_FALSE(pack->SpawnPacks().empty()) << "level " << level;
      // The team packs are checked in the same way but may be empty; the spawn packs may not.
      for (const auto* list : {&pack->SpawnPacks(), &pack->TeamPacks()})
        for (const auto& soldier : *list) {
          ASSERT_TRUE(soldier) << "level " << level;
          if (checked.insert(soldier.get()).second)
            CheckSoldier(*soldier, mask, "level " + std::to_string(level));
        }
    }

    ASSERT_GE(gm->PlayerSpotsList().size(), 2u);
    ASSERT_GE(gm->SpawnPoints().size(), 3u);
    std::vector<engine::Vector3> spots, points;
    for (const auto& spot : gm->PlayerSpotsList()) {
      ASSERT_TRUE(spot);
      spots.push_back(spot->Position());
    }
    for (const auto& point : gm->SpawnPoints()) {
      ASSERT_TRUE(point);
      points.push_back(point->Position());
      for (const engine::Vector3& spot : spots) {
        // Measured on the ground only. Each spawn point is held against each player spot, since
        // the level number decides which spot is used.
        float d = std::hypot(point->Position().x - spot.x, point->Position().z - spot.z);
        EXPECT_GE(d, 25.0f) << point->Name() << " is too near a player spot";
      }
    }
    EXPECT_NE(engine::GameObject::FindWithTag("Player"), nullptr);

    // The navmesh is baked on the first frame; every spot, point and most cover lie on it.
    world->Frame();
    // A point counts as on the mesh when the mesh comes within 1 m of it, which allows for small
    // height differences.
    auto onMesh = [](const engine::Vector3& p) {
      engine::NavMeshHit hit;
      return engine::NavMesh::SamplePosition(p, hit, 1.0f);
    };
    for (const auto& p : spots) EXPECT_TRUE(onMesh(p)) << "player spot off the mesh";
    for (const auto& p : points) EXPECT_TRUE(onMesh(p)) << "spawn point off the mesh";
    auto covers = engine::FindObjectsOfType<SoldierAI::CoverPoint>();
    EXPECT_GE(covers.size(), 16u);
    size_t reachable = std::count_if(covers.begin(), covers.end(),
                                     [&](auto* c) { return onMesh(c->transform().Position()); });
    // Nine tenths in whole numbers, without rounding: of 16 covers 15 must be reachable, as 150 is
    // at least 144 while 14 would give 140.
    EXPECT_GE(reachable * 10, covers.size() * 9) << "cover points off the mesh";
  }
  // The sum over the three regions. It also shows that the level loop really ran, as a region with
  // no levels would pass the loop unchecked.
  EXPECT_EQ(levels, 120);
}

}  // namespace
