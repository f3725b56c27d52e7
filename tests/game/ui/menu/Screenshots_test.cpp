#include <gtest/gtest.h>

#include <string>

#include "engine/render/FrameCapture.h"
#include "game/model/RegionList.h"
#include "tests/game/ui/menu/MenuRun.h"

namespace {

using namespace menu_test;

// Bright enough to be text or an icon on the dark panels.
bool Light(engine::Color32 c) { return c.r > 200 && c.g > 200 && c.b > 200; }
bool Accent(engine::Color32 c) { return c.r > 200 && c.g > 120 && c.g < 200 && c.b < 110; }
bool Dark(engine::Color32 c) { return c.r < 60 && c.g < 60 && c.b < 70; }
bool Sky(engine::Color32 c) { return c.b > c.r + 30 && c.b > 120; }

class ScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!engine::OffscreenRenderingAvailable(&why)) GTEST_SKIP() << "no offscreen drawing here: " << why;
    ASSERT_TRUE(m.Start()) << m.errors;
  }
  engine::CapturedFrame Shot(const std::string& name) {
    m.Frames(60);  // entries and fades done
    engine::CapturedFrame frame;
    EXPECT_TRUE(m.Capture(frame, name));
    EXPECT_EQ(frame.width, 1280);
    return frame;
  }
  MenuRun m;
};

TEST_F(ScreenshotTest, HomeShowsTheBarTheTitleAndTheCampaignButton) {
  auto f = Shot("home-check");
  EXPECT_GT(f.Fraction(0, 0, 1280, 96, Dark), 0.6f);        // the bar
  EXPECT_GT(f.Count(500, 110, 780, 190, Accent), 300);      // the title's letters
  EXPECT_GT(f.Fraction(312, 420, 628, 496, Accent), 0.5f);  // the campaign button
  EXPECT_GT(f.Fraction(330, 215, 610, 300, Sky), 0.3f);     // the selected region's picture on it
  EXPECT_GT(f.Count(660, 240, 960, 300, Light), 150);       // "Weapons"
  EXPECT_GT(f.Count(600, 20, 780, 76, [](engine::Color32 c) { return c.r > 200 && c.g > 170 && c.b < 140; }),
            50);
}

TEST_F(ScreenshotTest, TheMapShowsTheRegionCardsWithTheirPictures) {
  ASSERT_TRUE(m.Tap(m.Window("HomeWindow/Campaign")));
  auto f = Shot("map-check");
  EXPECT_GT(f.Count(540, 110, 740, 165, Light), 200);   // "Campaign"
  EXPECT_GT(f.Fraction(80, 200, 340, 330, Sky), 0.3f);  // the first region's sky
  EXPECT_GT(f.Count(100, 370, 320, 460, Light), 100);   // its number and title
}

TEST_F(ScreenshotTest, TheWeaponsScreenShowsTheInfoPanelAndTheCards) {
  ASSERT_TRUE(m.Tap(m.Window("HomeWindow/Weapons")));
  auto f = Shot("weapons-check");
  EXPECT_GT(f.Count(780, 110, 1100, 165, Light), 200);   // the weapon's name
  EXPECT_GT(f.Count(960, 190, 1160, 380, Accent), 100);  // the stat bars
  EXPECT_GT(f.Count(80, 150, 520, 450, Light), 500);     // the preview picture
  EXPECT_GT(f.Count(100, 560, 1180, 700, [](engine::Color32 c) { return c.r > 120 || c.g > 120; }),
            500);  // cards
}

}  // namespace
