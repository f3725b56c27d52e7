#include <gtest/gtest.h>

#include <cmath>

#include "game/ui/menu/UIMapCells.h"
#include "game/ui/menu/UIStoreItemPack.h"
#include "game/ui/menu/UIWeaponInfo.h"
#include "game/ui/menu/UIWeaponScrollView.h"

namespace {

TEST(MenuArithmeticTest, TheCarouselIndexIsATrueModulo) {
  struct Case {
    int s, i, c, n, expected;
  } cases[] = {
      {0, 0, 4, 7, 3},   // four cards left of the selected one wrap from the end
      {0, 4, 4, 7, 0},   // the selected weapon lands c places from the left
      {2, 0, 9, 3, 2},   // more cards to the left than weapons: still inside the catalogue
      {0, 0, 20, 1, 0},  // one weapon, a wide area
      {6, 6, 0, 7, 5},
  };
  for (auto& c : cases)
    EXPECT_EQ(CarouselIndex(c.s, c.i, c.c, c.n), c.expected) << c.s << " " << c.i << " " << c.c;
  EXPECT_EQ(CarouselIndex(0, 0, 3, 0), -1);  // no weapons: no card
}

TEST(MenuArithmeticTest, BarsAndPercentagesNeverDivideByZero) {
  EXPECT_FLOAT_EQ(MapRegionProgress(0, 20), 0);
  EXPECT_FLOAT_EQ(MapRegionProgress(19, 20), 1);
  EXPECT_FLOAT_EQ(MapRegionProgress(0, 1), 1);  // a one-level region
  EXPECT_FLOAT_EQ(MapRegionProgress(0, 0), 1);
  EXPECT_FLOAT_EQ(MapRegionProgress(50, 40), 1);  // a saved level past the end
  EXPECT_FLOAT_EQ(StatBarTarget(2.5f, 5, true), 1);
  EXPECT_FLOAT_EQ(StatBarTarget(5, 10, false), 0.5f);
  EXPECT_FLOAT_EQ(StatBarTarget(0, 10, true), 0);  // less is better with nothing: no infinite fill
  EXPECT_FLOAT_EQ(StatBarTarget(5, 0, false), 0);
  EXPECT_DOUBLE_EQ(*OVFramework::Framework::Store::UI::UIStoreItemPack::OffPercent(1200, 1000), 20);
  EXPECT_FALSE(OVFramework::Framework::Store::UI::UIStoreItemPack::OffPercent(1200, 0).has_value());
  EXPECT_EQ(ModValueText(-0.25f, "+0;-0"), "-25%");
  EXPECT_EQ(ModValueText(0.1f, "+0;-0"), "+10%");
  EXPECT_EQ(ModValueText(0, "+0;-0"), "-");
}

}  // namespace
