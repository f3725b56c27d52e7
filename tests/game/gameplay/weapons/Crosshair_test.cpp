/*
 * Checks the size, hit marker and zoom behaviour of the crosshair, and the health text of the
 * simple HUD. The crosshair tests set a screen density on a headless backend, trigger a repaint
 * with OnGUI and inspect the rectangles that a recording subclass collects in place of drawing.
 * The HUD test changes a fake health component between frames and reads the label.
 */
#include <gtest/gtest.h>

#include "engine/bus/EventBus.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/ui/Text.h"
#include "game/gameplay/weapons/HUDManager.h"
#include "tests/game/gameplay/weapons/WeaponTestSupport.h"

namespace weapontest {
namespace {

// Records every bar the crosshair draws in a repaint.
class RecordingCrosshair : public Ferrox::UI::Crosshair {
 public:
  // Repaints append and nothing here empties the list, so a test clears it before the repaint it
  // wants to measure.
  std::vector<engine::Rect> bars;

 protected:
  void Draw(const engine::Rect& rect, const engine::Texture*) override { bars.push_back(rect); }
};

class CrosshairTest : public WeaponTest {
 protected:
  CrosshairTest() {
    backend.Open(engine::WindowOptions{});
    GameObject* w = GameObject::Create("Rifle");
    crosshair = w->AddComponent<RecordingCrosshair>();
    crosshair->SetTextures(&bar, &bar, &bar, &bar);
  }
  engine::HeadlessBackend backend;
  engine::Texture bar;
  RecordingCrosshair* crosshair = nullptr;
};

TEST_F(CrosshairTest, SizesFollowTheScreenDensityAndADesktopScreenDrawsAtTheReference) {
  struct Case {
    float dpi;
    float expectedLength;  // the top bar's height: 10 at 280 dpi
  };
  // Length scales with dpi / 280: 560 gives 10 * 2 = 20 and 140 gives 5. At 96 the same rule would
  // give about 3.4, but a desktop density keeps the reference 10, and so does an unknown density
  // of 0.
  const Case cases[] = {{560, 20}, {140, 5}, {280, 10}, {96, 10}, {0, 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dpi);
    backend.SetDpi(c.dpi);
    crosshair->bars.clear();
    crosshair->OnGUI();
    ASSERT_GE(crosshair->bars.size(), 4u);
    EXPECT_FLOAT_EQ(crosshair->bars[0].height, c.expectedLength);
  }
}

TEST_F(CrosshairTest, ThreeHitsInAFrameWidenTheMarkerWhichEasesBackAndFadesOncePerFrame) {
  backend.SetDpi(280);
  crosshair->PlayHitEffect();
  crosshair->PlayHitEffect();
  crosshair->PlayHitEffect();
  EXPECT_FLOAT_EQ(crosshair->GetHitEffectSpread(), 165);
  Frames(2);  // the first frame has no time
  float once = crosshair->GetHitEffectSpread();
  crosshair->OnGUI();  // a second repaint in the same frame changes nothing
  EXPECT_FLOAT_EQ(crosshair->GetHitEffectSpread(), once);
  EXPECT_LT(once, 165);
  // After 120 frames the spread has settled near its resting 15 and the marker has faded out.
  Frames(120);
  EXPECT_NEAR(crosshair->GetHitEffectSpread(), 15, 0.5f);
  EXPECT_LT(crosshair->GetHitEffectAlpha(), 0.01f);
}

TEST_F(CrosshairTest, WhileZoomedOnlyTheHitMarkerIsDrawn) {
  engine::EventBus::Default().Publish("fwztg", true);
  // The marker must be active, or the zoomed repaint would have no bars to count. No frame runs
  // before the second repaint, so it has not faded and adds its four bars to the crosshair's own
  // four.
  crosshair->PlayHitEffect();
  crosshair->bars.clear();
  crosshair->OnGUI();
  EXPECT_EQ(crosshair->bars.size(), 4u) << "the marker's four bars only";
  engine::EventBus::Default().Publish("fwztg", false);
  crosshair->bars.clear();
  crosshair->OnGUI();
  EXPECT_EQ(crosshair->bars.size(), 8u);
}

TEST_F(CrosshairTest, TheSimpleHudShowsHealthOnlyAfterAChangeAndGuardsAZeroMaximum) {
  GameObject* player = GameObject::Create("Player");
  auto* health = player->AddComponent<FakeHealth>();
  health->health = 0;
  health->maxHealth = 0;
  GameObject* label = GameObject::Create("Health");
  auto* text = label->AddComponent<engine::Text>();
  text->SetText("-");
  GameObject* hudObject = GameObject::Create("Hud");
  // Kept inactive until the player and the label are set, so the HUD does not wake without them.
  hudObject->SetActive(false);
  auto* hud = hudObject->AddComponent<Ferrox::UI::HUDManager>();
  hud->SetPlayer(&player->transform());
  Ferrox::UI::HUDComponents parts;
  parts.healthPoint = text;
  hud->SetComponents(parts);
  hudObject->SetActive(true);
  Frames(2);
  EXPECT_EQ(text->GetText(), "-") << "health 0 equals the starting value: nothing shown yet";
  health->maxHealth = 100;
  // Health now differs from the last value seen, so the label updates: 40 of 100 gives 40%.
  health->health = 40;
  Frames(1);
  EXPECT_EQ(text->GetText(), "40%");
}

}  // namespace
}  // namespace weapontest
