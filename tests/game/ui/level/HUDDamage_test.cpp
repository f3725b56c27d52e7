/*
 * Checks the damage numbers that pop up over a hit target: which style they take, where they
 * appear, how they move and fade, and when they go. A test calls the static HUDDamage::Show, which
 * clones the text template under the HUD and adds it to the list behind HUDDamage::Texts(); Last()
 * then picks the newest entry for inspection. World frames drive the motion and the fade. The list
 * and Instance() are static, so the tests also check that both are cleared when the canvas is
 * destroyed.
 */
#include <gtest/gtest.h>

#include "HudFixture.h"
#include "engine/base/Random.h"
#include "engine/scene/Time.h"
#include "game/ui/level/HUDDamage.h"

using namespace engine;
using namespace hudtest;
using OVFramework::Framework::UI::HUDDamage;
using OVFramework::Framework::UI::HUDDamageText;
using OVFramework::Framework::UI::HUDDamageTextDef;

namespace {

// Builds a working HUDDamage under the canvas, with a two-row style table and one small target in
// front of the camera.
class HUDDamageTest : public HudTest {
 protected:
  HUDDamageTest() {
    // The template stays inactive and only its clones are shown. They carry the CanvasGroup that
    // the fade drives and the Text that holds the number.
    GameObject* number = Template("Number", {60, 30});
    number->AddComponent<CanvasGroup>();
    number->AddComponent<Text>();
    number->AddComponent<HUDDamageText>();
    auto* go = GameObject::Create("Damage");
    go->transform().SetParent(&canvas->transform(), false);
    go->AddComponent<RectTransform>();
    hud = go->AddComponent<HUDDamage>();
    hud->_canvas = &canvas->transform();
    hud->_textPrefab = number;
    // Alpha falls by FadeSpeed / 100 a second, so 100 gives a number one second of game time to
    // live.
    hud->FadeSpeed = 100;
    hud->FloatingSpeed = 1;
    // Each row holds the lower bound, the upper bound, the colour and the font size. The lower
    // bound belongs to the row and the upper one does not.
    hud->defs = {{0, 2, Color::white, 22}, {2, 10, Color::red, 30}};
    head = HitBox("Head", {0, 0, 10}, {0.3f, 0.3f, 0.3f});
    Frames(1);
  }
  // The list owns the text, so the pointer is good only until that number fades out or its target
  // goes.
  HUDDamageText* Last() { return HUDDamage::Texts().empty() ? nullptr : HUDDamage::Texts().back().get(); }

  HUDDamage* hud = nullptr;
  BoxCollider* head = nullptr;
};

TEST_F(HUDDamageTest, StyleRowIsTheFirstRangeHoldingTheMultiplierElseTheFirstRow) {
  std::vector<HUDDamageTextDef> rows = {{0, 2, Color::white, 22}, {2, 10, Color::red, 30}};
  struct Case {
    float multiplier;
    // A multiplier of 2 falls to the second row because the first stops just short of it. 10 and
    // -1 lie in no row and get the first row's 22.
    int size;
  } cases[] = {{1, 22}, {1.99f, 22}, {2, 30}, {9.5f, 30}, {10, 22}, {-1, 22}};
  for (auto c : cases) EXPECT_EQ(HUDDamage::PickRow(rows, c.multiplier)->Size, c.size) << c.multiplier;
  EXPECT_EQ(HUDDamage::PickRow({}, 2), nullptr);

  hud->defs.clear();
  HUDDamage::Show(40, &head->transform(), head->transform().Position(), 2.0f);
  ASSERT_NE(Last(), nullptr);
  EXPECT_EQ(Last()->m_Size, 22) << "an empty table draws white 22";
  EXPECT_EQ(Last()->m_Color, Color::white);
  // The overload with a flag instead of a point and multiplier has its own fallback: with the
  // table empty, true gives red 26 where the multiplier 2 gave white 22.
  HUDDamage::Show(40, &head->transform(), true);
  EXPECT_EQ(Last()->m_Size, 26);
  EXPECT_EQ(Last()->m_Color, Color::red);
}

TEST_F(HUDDamageTest, NumberAppearsAtTheProjectedHitRisesThenFallsAndFadesOut) {
  // A fixed seed makes the random part of the motion the same on every run.
  Random::InitState(3);
  Vector3 point{1, 0.5f, 10};
  HUDDamage::Show(57, &head->transform(), point, 2.0f);
  HUDDamageText* t = Last();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->m_Text->GetText(), "57");
  EXPECT_EQ(t->m_Size, 30);
  // Anchors and viewport points both run from 0 to 1 across the screen, so the projected hit can
  // be used directly as the anchor. The rise and drift are kept apart from it, in Ycountervail and
  // Xcountervail.
  Vector3 v = camera->WorldToViewportPoint(point);
  EXPECT_NEAR(t->Rect->AnchorMin().x, v.x, 1e-4f);
  EXPECT_NEAR(t->Rect->AnchorMin().y, v.y, 1e-4f);
  EXPECT_GT(v.x, 0.5f) << "right of centre";

  float y0 = t->Ycountervail;
  Frames(10);
  float yUp = t->Ycountervail;
  EXPECT_GT(yUp, y0) << "rises first";
  EXPECT_LT(t->alpha, 1.0f);
  EXPECT_NEAR(t->LayoutRoot->Alpha(), t->alpha, 1e-5f);
  Frames(30);  // past ~0.45 s the arc turns down
  EXPECT_LT(t->Ycountervail, yUp + 50);
  EXPECT_NE(t->Xcountervail, 0) << "drifts sideways";
  // That makes 65 frames, about 1.08 s, just past the one-second life. The text is destroyed by
  // then, so only the list is looked at and not t.
  Frames(25);  // 100 / FadeSpeed = 1 s of game time in all
  EXPECT_TRUE(HUDDamage::Texts().empty());
}

TEST_F(HUDDamageTest, PausedNumbersFreezeAndNumbersBehindTheCameraOnlyFade) {
  HUDDamage::Show(10, &head->transform(), head->transform().Position(), 1.0f);
  HUDDamageText* t = Last();
  Time::SetTimeScale(0);
  Frames(20);
  // Exact equality is meant: with the time scale at 0, twenty frames must not take off even a
  // sliver of alpha.
  EXPECT_EQ(t->alpha, 1.0f);
  Time::SetTimeScale(1);

  // Ten units behind the camera there is no meaningful screen point, so the anchor has to keep its
  // first value while the fade goes on.
  BoxCollider* back = HitBox("Back", {0, 0, -10}, {1, 1, 1});
  HUDDamage::Show(10, &back->transform(), back->transform().Position(), 1.0f);
  HUDDamageText* behind = Last();
  Vector2 anchor = behind->Rect->AnchorMin();
  Frames(10);
  EXPECT_EQ(behind->Rect->AnchorMin(), anchor) << "not repositioned";
  EXPECT_LT(behind->alpha, 1.0f) << "but fading";
}

TEST_F(HUDDamageTest, NumberOfADestroyedTargetGoesAndLeavingTheLevelEmptiesTheList) {
  HUDDamage::Show(10, &head->transform(), head->transform().Position(), 1.0f);
  GameObject* number = &Last()->gameObject();
  // Destroy takes effect later, not on the call, so frames are needed before the number notices
  // that its target is gone. Two frames are far less than the one-second fade, so fading cannot be
  // what empties the list.
  Destroy(&head->gameObject());
  Frames(2);
  EXPECT_TRUE(HUDDamage::Texts().empty());
  EXPECT_EQ(GameObject::Find("Canvas/Number(Clone)"), nullptr);
  (void)number;

  // A new target is needed because head is gone. Two hits on it give two numbers, as hits on one
  // target are not merged.
  BoxCollider* other = HitBox("Other", {0, 0, 5}, {1, 1, 1});
  HUDDamage::Show(10, &other->transform(), other->transform().Position(), 1.0f);
  HUDDamage::Show(11, &other->transform(), other->transform().Position(), 1.0f);
  EXPECT_EQ(HUDDamage::Texts().size(), 2u);
  // The HUDDamage component sits below the canvas and dies with it, which must also clear the
  // static list and the instance. The target is not under the canvas and lives on, so the later
  // Show has a valid transform and only the HUD is absent.
  Destroy(&canvas->gameObject());  // the level's UI goes with its scene
  Frames(2);
  EXPECT_TRUE(HUDDamage::Texts().empty());
  EXPECT_EQ(HUDDamage::Instance(), nullptr);
  HUDDamage::Show(12, &other->transform(), other->transform().Position(), 1.0f);  // no HUD: nothing
  EXPECT_TRUE(HUDDamage::Texts().empty());
}

// The sideways drift depends on the target's collider. Without one Xcountervail stays exactly 0,
// while the fade does not depend on it.
TEST_F(HUDDamageTest, HitWithoutAColliderHasNoDriftButStillFades) {
  auto* bare = GameObject::Create("Bare");
  bare->transform().SetPosition({0, 0, 8});
  HUDDamage::Show(5, &bare->transform(), bare->transform().Position(), 1.0f);
  HUDDamageText* t = Last();
  Frames(10);
  EXPECT_EQ(t->Xcountervail, 0);
  EXPECT_LT(t->alpha, 1.0f);
}

}  // namespace
