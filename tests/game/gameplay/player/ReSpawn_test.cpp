/*
 * Checks how a dead player comes back, either after a countdown or on a key press. The shared
 * world stands the player on a high floor and puts the respawn manager over a separate low floor
 * 40 m away, so a revive that fails to move the player shows up in the position. Each test kills
 * the player, runs frames while the manager updates the text, then reads the health and the state
 * left behind.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayerTestSupport.h"
#include "engine/ui/Text.h"
#include "game/gameplay/player/ReSpawnManager.h"

namespace player_test {
namespace {

struct RespawnWorld : PlayerWorld {
  explicit RespawnWorld(SpawnType type) : PlayerWorld({0, 10 + kStandY, 0}, false) {
    Box("high floor", {0, 9.5f, 0}, {10, 1, 10});
    Box("low floor", {40, -0.5f, 0}, {20, 1, 20});
    health->SetFallDamagePropertiesRange({{25, 4, 8}, {60, 8, 15}, {1000, 15, 1e6f}});
    DeathCamera& death = health->GetDeathCamera();
    death.SetCamera(&camera->transform());
    death.SetLookAtTransform(&player->transform().Find("ShakePivot")->transform());
    death.SetComponentsRange({engine::Ref<engine::Behaviour>(controller)});
    death.Initialize(health);

    // The object stays inactive until the manager has its settings, so it first wakes with player,
    // delay, shape and text in place.
    auto* managerObject = engine::GameObject::Create("Respawn");
    managerObject->SetActive(false);
    managerObject->transform().SetPosition({40, kStandY, 0});
    auto* panel = engine::GameObject::Create("Panel");
    panel->SetActive(false);
    text = panel->AddComponent<engine::Text>();
    manager = managerObject->AddComponent<ReSpawnManager>();
    manager->SetSpawnType(type);
    manager->SetPlayer(&player->transform());
    manager->SetRespawnHealth(80);
    manager->SetRespawnDelay(3);
    manager->RandomRotation(true);
    // The test accepts x within 1 m and z within 2 m of the manager, so the 4 is the full side
    // along z and the 2 the full side along x.
    manager->SetShapeProperties({Shape::Rectangle, 0, 4, 2});
    manager->SetSpawnUI({panel, text, "Respawn"});
    managerObject->SetActive(true);
    Frames(10);
  }
  engine::Text* text = nullptr;
  ReSpawnManager* manager = nullptr;
};

TEST(ReSpawn, AutoCountsDownThenRestoresThePlayerElsewhere) {
  RespawnWorld w(SpawnType::Auto);
  Vector3 eye = w.camera->transform().LocalPosition();
  w.health->TakeDamage(500);
  std::vector<std::string> seen;
  for (int i = 0; i < 60 * 4 && !w.health->IsAlive(); ++i) {
    w.Frame();
    // Only a change of text is stored, so the list holds one entry per countdown step rather than
    // one per frame.
    if (seen.empty() || seen.back() != w.text->GetText()) seen.push_back(w.text->GetText());
  }
  ASSERT_TRUE(w.health->IsAlive());
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(seen.front(), "Respawn: 3.0");
  EXPECT_EQ(seen[1], "Respawn: 2.9");
  EXPECT_TRUE(seen.back() == "Respawn: 0.0" || seen.back().empty()) << seen.back();
  EXPECT_EQ(w.health->GetHealth(), 80);
  w.Frames(30);
  Vector3 p = w.Position();
  EXPECT_NEAR(p.x, 40, 1.01f);
  EXPECT_NEAR(p.z, 0, 2.01f);
  EXPECT_TRUE(w.controller->Enabled()) << "the revive ends the death camera";
  EXPECT_NEAR((w.camera->transform().LocalPosition() - eye).Magnitude(), 0, 0.05f);
  EXPECT_EQ(w.health->GetHealth(), 80) << "moving 10 m down to the spawn is no fall";
  EXPECT_NEAR(w.player->transform().Up().y, 1, 1e-4f) << "upright: only the yaw is random";
  EXPECT_FALSE(w.text->gameObject().ActiveSelf());
}

TEST(ReSpawn, ByKeyWaitsForTheKeyAndNamesIt) {
  RespawnWorld w(SpawnType::ByKey);
  w.health->TakeDamage(500);
  // Four seconds is past the 3 s delay, so a player who is still dead shows that time alone does
  // not revive in this mode.
  w.Seconds(4);
  EXPECT_FALSE(w.health->IsAlive());
  EXPECT_EQ(w.text->GetText(), "Respawn: Return");
  w.Tap(engine::KeyCode::Return);
  w.Frames(2);
  EXPECT_TRUE(w.health->IsAlive());
}

}  // namespace
}  // namespace player_test
