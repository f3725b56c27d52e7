/*
 * Checks that the sight button takes the camera from a 60 degree view to 50 and back, and that
 * each toggle is published on the event bus, where the player controller hears it too. Reloads
 * reach the zoom over the same bus as a start and an end event, and a press made between them is
 * held until the end. The fixture hangs the zoom on a weapon under the player's camera and records
 * the published toggles.
 */
#include <gtest/gtest.h>

#include <vector>

#include "PlayerTestSupport.h"
#include "engine/bus/EventBus.h"
#include "engine/scene/Objects.h"
#include "game/gameplay/player/FPCameraZoom.h"

namespace player_test {
namespace {

using engine::KeyCode;

struct ZoomWorld : PlayerWorld {
  ZoomWorld() {
    auto* weaponObject = engine::GameObject::Create("Rifle");
    weaponObject->transform().SetParent(&camera->transform(), false);
    zoom = weaponObject->AddComponent<FPCameraZoom>();
    zoom->SetFPCamera(camera);
    toggles = engine::EventBus::Default().Subscribe("fwztg", [this](bool on) { events.push_back(on); });
    Frames(5);
  }
  // Press and release get a frame each, so two calls in a row are seen as two separate presses.
  void Sight() {
    Key(KeyCode::Mouse1, true);
    Frame();
    Key(KeyCode::Mouse1, false);
    Frame();
  }
  FPCameraZoom* zoom = nullptr;
  std::vector<bool> events;
  // Declared after `events` and so destroyed before it, which matters because the listener writes
  // into that vector.
  engine::Subscription toggles;
};

TEST(FPCameraZoom, SightTogglesTheZoomAndAnnouncesEachChange) {
  ZoomWorld w;
  w.Sight();
  w.Seconds(2);
  EXPECT_TRUE(w.zoom->IsScoping());
  EXPECT_NEAR(w.camera->FieldOfView(), 50, 0.1f);
  w.Sight();
  w.Seconds(2);
  EXPECT_FALSE(w.zoom->IsScoping());
  EXPECT_NEAR(w.camera->FieldOfView(), 60, 0.1f);
  EXPECT_EQ(w.events, (std::vector<bool>{true, false}));
  EXPECT_FALSE(w.controller->IsScoping());
  // Snipe mode zooms without announcing anything.
  w.zoom->StartZoom();
  w.Seconds(2);
  EXPECT_NEAR(w.camera->FieldOfView(), 50, 0.1f);
  EXPECT_EQ(w.events.size(), 2u);
}

struct ReloadCase {
  const char* name;
  int pressesDuringReload;
  bool zoomedAfter;
};

class ZoomAcrossReload : public ::testing::TestWithParam<ReloadCase> {};

TEST_P(ZoomAcrossReload, TheWishDuringAReloadDecidesTheEnd) {
  const ReloadCase& c = GetParam();
  ZoomWorld w;
  engine::EventBus::Default().Publish("fwrs");
  for (int i = 0; i < c.pressesDuringReload; ++i) w.Sight();
  // Long enough to show a zoom that slipped through: without a reload the view is already below 59
  // degrees 0.3 s after the press.
  w.Seconds(0.5f);
  EXPECT_NEAR(w.camera->FieldOfView(), 60, 0.1f) << "no zoom while reloading";
  engine::EventBus::Default().Publish("fwre");
  w.Seconds(2);
  EXPECT_EQ(w.zoom->IsScoping(), c.zoomedAfter);
  EXPECT_NEAR(w.camera->FieldOfView(), c.zoomedAfter ? 50 : 60, 0.1f);
}

INSTANTIATE_TEST_SUITE_P(Cases, ZoomAcrossReload,
                         ::testing::Values(ReloadCase{"OnePress", 1, true},
                                           ReloadCase{"TwoPresses", 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FPCameraZoom, ZoomingRightAfterASprintIsNotHeldBackByTheKick) {
  ZoomWorld w;
  w.Key(KeyCode::W, true);
  // Longer than the two seconds of straight walking that a sprint needs.
  w.Seconds(2.5f);
  ASSERT_TRUE(w.controller->IsSprinting());
  w.Key(KeyCode::W, false);
  w.Frames(2);
  w.Sight();
  w.Seconds(1.5f);
  EXPECT_NEAR(w.camera->FieldOfView(), 50, 0.1f) << "the kick's return to 60 no longer fights the zoom";
}

TEST(FPCameraZoom, TheReloadSubscriptionsEndWithTheWeapon) {
  // The default bus is shared by the whole process, so the test compares with the count it found
  // instead of with zero.
  int before = engine::EventBus::Default().CountListeners("fwrs");
  {
    ZoomWorld w;
    EXPECT_EQ(engine::EventBus::Default().CountListeners("fwrs"), before + 1);
    engine::DestroyImmediate(&w.zoom->gameObject());
    EXPECT_EQ(engine::EventBus::Default().CountListeners("fwrs"), before);
    engine::EventBus::Default().Publish("fwrs");  // nothing left to call
  }
}

}  // namespace
}  // namespace player_test

namespace player_test {
namespace {

TEST(FPCameraZoom, PuttingTheWeaponAwayMidZoomGivesTheViewBack) {
  ZoomWorld w;
  w.Sight();
  w.Seconds(0.3f);
  ASSERT_LT(w.camera->FieldOfView(), 59);
  w.zoom->gameObject().SetActive(false);
  // Compared exactly and with no frame in between: the view must jump back at once, since a weapon
  // that is put away gets no more updates to animate it.
  EXPECT_EQ(w.camera->FieldOfView(), 60);
  EXPECT_FALSE(w.zoom->IsScoping());
  EXPECT_EQ(w.events.back(), false);
  EXPECT_FALSE(w.controller->IsScoping()) << "the controller may jump and sprint again";
}

}  // namespace
}  // namespace player_test
