/*
 * Covers what happens around an enemy's death in a level: which item drops, how often, where it
 * appears, and which parts hide. The levels and pick-up templates are written as JSON files and
 * then loaded, so a changed value needs the files written again before the next load. The last
 * test is separate and covers the singleton base class across scene loads.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LevelTestSupport.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Resources.h"
#include "game/gameplay/ai/SoldierHealth.h"
#include "game/gameplay/level/EnemyComponent.h"
#include "game/gameplay/level/InfoGroup.h"
#include "game/gameplay/level/Singleton.h"

using namespace leveltest;

namespace {

class EnemyGlueTest : public LevelTest {
 protected:
  // A soldier with an agent, a drop table over the pick-up templates A (weight 1), B (0) and C (3),
  // a helmet hidden at death, and a name tag that follows its health.
  void WriteSoldier(float dropRate, const std::string& rows) {
    for (const char* name : {"A", "B", "C"})
      Write(std::string("Resources/Pick") + name + ".prefab",
            std::string(R"({"name": "Pick)") + name +
                R"(", "components": [{"type": "Rigidbody"}, {"type": "SphereCollider"}]})");
    // The leading comma continues the object list of the level. The turn of 90 degrees makes the
    // enemy face +x, which the test of the drop's flight depends on.
    WriteLevel("", R"(, {"name": "Enemy", "position": [5, 0, 20], "rotation": [0, 90, 0],
      "components": [{"type": "SoldierHealth", "_maxHealth": 50}, {"type": "SoldierAgent"},
                     {"type": "EnemyComponent", "dropRate": )" +
                       std::to_string(dropRate) + R"(, "disableOnDeath": ["Enemy/Helmet"], "dropItems": [)" +
                       rows +
                       R"(]}],
      "children": [{"name": "Helmet"}]},
      {"name": "NameTag", "components": [{"type": "InfoGroup", "health": "Enemy"}]})");
  }
  const std::string threeRows =
      R"({"_rate": 1, "_item": "@Resources/PickA"}, {"_rate": 0, "_item": "@Resources/PickB"},
         {"_rate": 3, "_item": "@Resources/PickC"}, {"_rate": 5})";
};

TEST_F(EnemyGlueTest, ARowIsPickedByItsWeightAndRowsWithoutATemplateOrWeightNeverAre) {
  WriteSoldier(100, threeRows);
  ASSERT_NE(Load(1), nullptr);
  auto* enemy = Find<EnemyComponent>("Enemy");
  ASSERT_NE(enemy, nullptr);
  // The rows are built by hand to match the level's table, because the picking functions take a
  // plain list and can be checked without chance.
  std::vector<EnemyDropItem> rows(4);
  rows[0] = {1, engine::Resources::Load<engine::GameObject>("PickA")};
  rows[1] = {0, engine::Resources::Load<engine::GameObject>("PickB")};
  rows[2] = {3, engine::Resources::Load<engine::GameObject>("PickC")};
  rows[3] = {5, nullptr};
  // 1 + 0 + 3 = 4; the weight 5 is left out because its row has no template.
  EXPECT_EQ(EnemyComponent::WeightSum(rows), 4);
  struct Case {
    int w;
    int row;  // -1: none
  };
  // The draw w runs from 0 to the sum minus 1. 0 falls to row 0, 1 to 3 fall to row 2, and 4 is
  // already past the end. Row 1 has no width, so no draw lands on it.
  for (Case c : std::vector<Case>{{0, 0}, {1, 2}, {3, 2}, {4, -1}}) {
    const EnemyDropItem* picked = EnemyComponent::PickRow(rows, c.w);
    // The result points into the given list, so subtracting its start gives the row number.
    EXPECT_EQ(picked ? static_cast<int>(picked - rows.data()) : -1, c.row) << "w = " << c.w;
  }
  EXPECT_EQ(EnemyComponent::PickRow({}, 0), nullptr);
}

TEST_F(EnemyGlueTest, TheDropRateIsAPercentOfDeaths) {
  struct Case {
    float rate;
    int low, high;  // drops of 400
  };
  // At 50 percent, 400 deaths give 200 drops on average with a spread of about 10, so the band is
  // three spreads wide on each side. At 0 and 100 there is no room for chance.
  for (Case c : std::vector<Case>{{0, 0, 0}, {50, 170, 230}, {100, 400, 400}}) {
    WriteSoldier(c.rate, threeRows);
    ASSERT_NE(Load(1), nullptr);
    auto* enemy = Find<EnemyComponent>("Enemy");
    // A fixed seed makes the draws repeat from run to run, so the bands cannot fail at random.
    enemy->SetSeed(11);
    int drops = 0, ofA = 0;
    for (int i = 0; i < 400; ++i)
      if (engine::GameObject* item = enemy->DrawDrop()) {
        ++drops;
        // The name has no "(Clone)" at its end, so the draw returns the template itself and places
        // nothing in the scene.
        ofA += item->Name() == "PickA";
        EXPECT_NE(item->Name(), "PickB");
      }
    EXPECT_GE(drops, c.low) << c.rate;
    EXPECT_LE(drops, c.high) << c.rate;
    // Only the 100 percent case has enough drops for the share of A, which is 1 of 4 by weight.
    if (drops == 400) {
      EXPECT_NEAR(ofA / 400.0, 0.25, 0.06);
    }
  }
}

TEST_F(EnemyGlueTest, AtDeathThePartsHideAndTheDropFliesForwardFromTwoMetresUp) {
  // A rate of 100 with a single row takes chance out of the test.
  WriteSoldier(100, R"({"_rate": 1, "_item": "@Resources/PickA"})");
  ASSERT_NE(Load(1), nullptr);
  world->Frame();
  engine::GameObject* helmet = engine::GameObject::Find("Enemy/Helmet");
  ASSERT_NE(helmet, nullptr);
  Find<SoldierAI::SoldierHealth>("Enemy")->TakeDamage(100);
  EXPECT_FALSE(helmet->ActiveSelf());
  EXPECT_EQ(engine::GameObject::Find("NameTag"), nullptr) << "the name tag hid itself";
  engine::GameObject* drop = engine::GameObject::Find("PickA(Clone)");
  ASSERT_NE(drop, nullptr);
  // Checked before another frame runs, so gravity has not moved the drop yet: the enemy stands at
  // y 0 and the drop starts at y 2.
  EXPECT_TRUE(drop->transform().Position() == (engine::Vector3{5, 2, 20}));
  world->RunFrames(3);
  engine::Vector3 v = drop->GetComponent<engine::Rigidbody>()->Velocity();
  EXPECT_GT(v.x, 1.0f) << "the soldier faced +x";
  EXPECT_NEAR(v.z, 0.0f, 0.1f);
}

class Probe : public Ferrox::Utility::Singleton<Probe> {};

TEST_F(EnemyGlueTest, TheGameplaySingletonFindsOrMakesOneInstanceThatOutlivesLoads) {
  // The scene file names this type by string, so it has to be registered before that scene is
  // loaded.
  engine::RegisterType<Probe>("Probe");
  WriteLevel("");
  Write("Scenes/Other.scene", R"({"objects": [{"name": "A", "components": [{"type": "Probe"}]},
                                              {"name": "B", "components": [{"type": "Probe"}]}]})");
  Write("Settings/Scenes.json", R"(["Level", "Other"])");
  ASSERT_NE(Load(1), nullptr);

  // The first scene holds no Probe, so this call has to create one on an object of its own.
  Probe* made = Probe::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->gameObject().Name(), "[Singleton] - Probe");
  EXPECT_EQ(Probe::Instance(), made);
  ASSERT_TRUE(world->Scenes().LoadSceneNow("Other"));
  EXPECT_EQ(Probe::Instance(), made) << "kept across the load";

  // Destroyed: the next call finds one of the two placed, and says once that there are too many.
  engine::DestroyImmediate(&made->gameObject());
  // Capture starts before the search, so the warning is seen. The second call must return the same
  // instance without warning again, which keeps the count at 1.
  engine::LogCapture log;
  Probe* found = Probe::Instance();
  ASSERT_NE(found, nullptr);
  EXPECT_TRUE(found->gameObject().Name() == "A" || found->gameObject().Name() == "B");
  EXPECT_EQ(Probe::Instance(), found);
  EXPECT_EQ(log.Count("there should never be more than 1 singleton"), 1);
}

}  // namespace
