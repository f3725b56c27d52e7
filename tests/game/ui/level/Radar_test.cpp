/*
 * Checks where a radar puts its icons and which enemies it tracks. The first test feeds plain
 * numbers to the static placement function; the second runs a small scene in which enemies
 * register, die, are destroyed or outlive the radar. Enemies and radar meet only while frames run,
 * so each change is followed by a few frames before the count or an icon is read.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "HudFixture.h"
#include "game/ui/level/Radar.h"

using namespace engine;
using namespace hudtest;
using OVFramework::Framework::UI::Radar;
using OVFramework::Framework::UI::RadarableObject;

namespace {

TEST(RadarPlacement, DistanceScalesToTheRimAndAheadIsUp) {
  struct Case {
    float dx, dz, yaw, radius;
    Vector2 at;
  } cases[] = {
      {0, 25, 0, 50, {0, 45}},    // R = 100 − 10
      {0, 80, 0, 50, {0, 90}},    // beyond the radius: on the rim
      {25, 0, 0, 50, {45, 0}},    // right is right
      {0, 25, 90, 50, {-45, 0}},  // turned 90° right: ahead moves to the left
      {0, 25, 0, 0, {0, 0}},      // no radius: no NaN
  };
  for (auto c : cases) {
    // The caller supplies the distance. At 25 of a 50 radius the icon sits at 25 / 50 × 90 = 45;
    // at 80 it is held at 90.
    float d = std::sqrt(c.dx * c.dx + c.dz * c.dz);
    Vector2 at = Radar::IconPosition(c.dx, c.dz, d, c.yaw, c.radius, 90);
    EXPECT_NEAR(at.x, c.at.x, 1e-3f) << c.dx << "," << c.dz << " yaw " << c.yaw;
    EXPECT_NEAR(at.y, c.at.y, 1e-3f) << c.dx << "," << c.dz << " yaw " << c.yaw;
  }
}

RadarableObject* Enemy(GameObject* icon, const Vector3& at) {
  auto* go = GameObject::Create("Enemy");
  // Position and icon are both set before another frame runs, so the radar never meets a
  // half-built enemy.
  go->transform().SetPosition(at);
  auto* r = go->AddComponent<RadarableObject>();
  r->_radarableImagePrefab = icon;
  return r;
}

TEST_F(HudTest, RadarTracksEnemiesWhateverStartsFirstAndDropsTheDead) {
  GameObject* icon = Template("Icon", {20, 20});
  icon->AddComponent<Image>();
  RadarableObject* early = Enemy(icon, {0, 0, 25});  // starts before any radar exists
  Frames(1);

  auto* rt = Rect("Radar", nullptr, {200, 200});
  rt->gameObject().AddComponent<Image>();
  auto* radar = rt->gameObject().AddComponent<Radar>();
  RadarableObject* late = Enemy(icon, {80, 0, 0});
  Frames(2);
  ASSERT_EQ(radar->Count(), 2);
  ASSERT_NE(early->Icon(), nullptr);
  EXPECT_NEAR(early->Icon()->transform().LocalPosition().x, 0, 1e-3f);
  EXPECT_NEAR(early->Icon()->transform().LocalPosition().y, 45, 1e-3f);
  EXPECT_NEAR(late->Icon()->transform().LocalPosition().x, 90, 1e-3f);

  // Death alone takes the enemy off the radar and clears its icon, though its object still exists.
  late->OnAIDeath();
  Frames(1);
  EXPECT_EQ(radar->Count(), 1);
  EXPECT_EQ(late->Icon(), nullptr);
  // This enemy goes without OnAIDeath, so destruction has to unregister it too. The early pointer
  // is not used after this.
  Destroy(&early->gameObject());
  Frames(2);
  EXPECT_EQ(radar->Count(), 0);

  Enemy(icon, {0, 0, 5});
  Frames(1);
  Destroy(&canvas->gameObject());  // leaving the level with an enemy still tracked
  Frames(2);
  EXPECT_EQ(Radar::Instance(), nullptr);
}

}  // namespace
