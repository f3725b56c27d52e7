/*
 * Draws an OnGUI behaviour for three frames into a recording painter and checks that rotation and
 * color set in one pass do not leak into the next.
 */
#include <gtest/gtest.h>

#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/GUI.h"
#include "engine/ui/UiPainter.h"

using namespace engine;

namespace {

struct Crosshair : Behaviour {
  void OnGUI() override {
    GUIUtility::RotateAroundPivot(90, {100, 100});
    GUI::DrawTexture({90, 50, 20, 10}, Texture::White());
    GUI::color = Color{1, 0, 0, 0.5f};
    GUI::Label({0, 0, 100, 20}, "12");
  }
};

TEST(GUIPass, RotationsAccumulateWithinAPassAndResetAtTheNext) {
  // Declared before the world, so it outlives everything that may draw into it.
  RecordingPainter painter;
  IUiPainter::SetCurrent(&painter);
  World world;
  GameObject::Create("HUD")->AddComponent<Crosshair>();
  world.RunFrames(3);
  // Cleared before the ASSERT, which returns on failure and would leave the current painter
  // pointing at a dead local.
  IUiPainter::SetCurrent(nullptr);
  ASSERT_EQ(painter.Count(RecordingPainter::Command::Kind::Quad), 3);
  // Every frame turns the bar above the pivot to its right side, never further.
  for (auto& c : painter.commands) {
    if (c.kind != RecordingPainter::Command::Kind::Quad) continue;
    // The bar's center (100, 55) lies 45 above the pivot and turns to (145, 100), with width and
    // height swapped.
    EXPECT_NEAR(c.rect.x, 140, 1e-3f);
    EXPECT_NEAR(c.rect.y, 90, 1e-3f);
    EXPECT_NEAR(c.rect.width, 10, 1e-3f);
    EXPECT_NEAR(c.rect.height, 20, 1e-3f);
    EXPECT_EQ(c.color, Color::white);
  }
  EXPECT_EQ(painter.Texts(), (std::vector<std::string>{"12", "12", "12"}));
  EXPECT_EQ(painter.commands.back().color, (Color{1, 0, 0, 0.5f}));
  EXPECT_GT(GUIStyle::Label().CalcSize("12").x, 0);
}

}  // namespace
