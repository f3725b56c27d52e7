/*
 * Checks the markers around the player that show where a hit came from. MarkerAngle turns a source
 * position and the player's yaw into a rotation, and is tested alone without a world. The other
 * tests call the static CreateHitMarkerObject, which adds an entry to Hits() or renews the one for
 * the same source, then run frames to age the entries. Entries go when they expire, when their
 * source is destroyed or when the HUD is.
 */
#include <gtest/gtest.h>

#include "HudFixture.h"
#include "engine/scene/Time.h"
#include "game/ui/level/HUDPlayerHitMaker.h"

using namespace engine;
using namespace hudtest;
using OVFramework::Framework::UI::HUDPlayerHitMaker;

namespace {

// Positive angles turn anticlockwise, so the result is the player's yaw less the compass bearing
// of the source. A source on the right has bearing 90: yaw 0 gives -90, and yaw 90 gives 0 because
// the player now faces it.
TEST(HitMarkerAngle, PointsAtTheSourceWhateverThePlayersYaw) {
  struct Case {
    Vector3 source;
    float yaw;
    float angle;
  } cases[] = {
      {{0, 0, 10}, 0, 0},     // ahead
      {{10, 0, 0}, 0, -90},   // right: turned clockwise
      {{-10, 0, 0}, 0, 90},   // left
      {{0, 0, -10}, 0, 180},  // behind
      {{10, 0, 0}, 90, 0},    // turned to face it
      {{0, 0, 10}, 90, 90},   // now on the left
  };
  for (auto c : cases) {
    float a = HUDPlayerHitMaker::MarkerAngle({0, 0, 0}, c.yaw, c.source);
    // Angles a full turn apart are equal, so the shorter way round is what counts. If the result
    // were -180 where 180 is expected, diff would be 360, which fmod turns into 0.
    float diff = std::fmod(std::fabs(a - c.angle), 360.0f);
    EXPECT_NEAR(std::min(diff, 360 - diff), 0, 1e-3f) << c.source.x << "," << c.source.z << " yaw " << c.yaw;
  }
}

class HitMakerTest : public HudTest {
 protected:
  // The player made by HudTest stands at the origin facing +z, so a source's x and z alone decide
  // its marker's angle.
  HitMakerTest() {
    GameObject* marker = Template("Marker", {40, 80});
    marker->AddComponent<Image>();
    auto* go = GameObject::Create("Hits");
    go->transform().SetParent(&canvas->transform(), false);
    go->AddComponent<RectTransform>();
    hits = go->AddComponent<HUDPlayerHitMaker>();
    hits->_prefab = marker;
    // At 60 frames a second a marker lives for 90 frames, the figure the frame counts below are
    // built around.
    hits->_duration = 1.5f;
    Frames(1);
  }
  HUDPlayerHitMaker* hits = nullptr;
};

TEST_F(HitMakerTest, OneMarkerPerSourceWhoseAgeRestartsOnEveryHit) {
  auto* left = GameObject::Create("Left");
  left->transform().SetPosition({-10, 0, 0});
  auto* right = GameObject::Create("Right");
  right->transform().SetPosition({10, 0, 0});
  HUDPlayerHitMaker::CreateHitMarkerObject(&left->transform());
  ASSERT_EQ(HUDPlayerHitMaker::Hits().size(), 1u);
  Transform* marker = HUDPlayerHitMaker::Hits()[0].HitMakerObject.get();
  EXPECT_NEAR(marker->LocalEulerAngles().z, 90, 1e-3f) << "a hit from the left shows on the left";
  HUDPlayerHitMaker::CreateHitMarkerObject(&right->transform());
  EXPECT_EQ(HUDPlayerHitMaker::Hits().size(), 2u);
  Frames(60);  // 1 s
  // The second hit from the same source finds its entry and restarts the age instead of adding a
  // third marker.
  HUDPlayerHitMaker::CreateHitMarkerObject(&left->transform());
  EXPECT_EQ(HUDPlayerHitMaker::Hits().size(), 2u);
  Frames(40);  // right's marker is now 1.67 s old, left's 0.67 s
  ASSERT_EQ(HUDPlayerHitMaker::Hits().size(), 1u);
  EXPECT_EQ(HUDPlayerHitMaker::Hits()[0].Bullet.get(), &left->transform());
  EXPECT_LT(HUDPlayerHitMaker::Hits()[0].Marker->GetColor().a, 1.0f) << "fading by the curve";
}

TEST_F(HitMakerTest, MarkersAgeInRealTimeDuringAPauseAndGoWithTheirSource) {
  auto* a = GameObject::Create("A");
  a->transform().SetPosition({0, 0, -5});
  HUDPlayerHitMaker::CreateHitMarkerObject(&a->transform());
  Time::SetTimeScale(0);
  // 100 frames are about 1.67 s of real time, past the 1.5 s life. With game time stopped, only
  // real time can have removed the marker.
  Frames(100);
  Time::SetTimeScale(1);
  EXPECT_TRUE(HUDPlayerHitMaker::Hits().empty());

  HUDPlayerHitMaker::CreateHitMarkerObject(&a->transform());
  ASSERT_EQ(HUDPlayerHitMaker::Hits().size(), 1u);
  // Two frames are much shorter than the marker's life, so it is the loss of the source that
  // removes it.
  Destroy(a);
  Frames(2);
  EXPECT_TRUE(HUDPlayerHitMaker::Hits().empty());
  HUDPlayerHitMaker::CreateHitMarkerObject(nullptr);
  EXPECT_TRUE(HUDPlayerHitMaker::Hits().empty());
}

TEST_F(HitMakerTest, LeavingTheLevelEmptiesTheListAndLaterHitsDoNothing) {
  auto* a = GameObject::Create("A");
  HUDPlayerHitMaker::CreateHitMarkerObject(&a->transform());
  ASSERT_EQ(HUDPlayerHitMaker::Hits().size(), 1u);
  // The source is not under the canvas and survives, so the last call passes a live transform and
  // does nothing only because the HUD is gone.
  Destroy(&canvas->gameObject());
  Frames(2);
  EXPECT_TRUE(HUDPlayerHitMaker::Hits().empty());
  EXPECT_EQ(HUDPlayerHitMaker::Instance(), nullptr);
  HUDPlayerHitMaker::CreateHitMarkerObject(&a->transform());
  EXPECT_TRUE(HUDPlayerHitMaker::Hits().empty());
}

}  // namespace
