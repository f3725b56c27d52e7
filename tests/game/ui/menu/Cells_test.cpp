/*
 * Checks the number label that counts up to its value and the edge setters of the scroll cells.
 * The curve is tested as a pure function, while the label and the cell live on objects in a
 * headless MenuWorld. Label tests set a value, run frames to move the count along and then read
 * the text, so the frame counts have to fit the durations passed in.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/ui/Text.h"
#include "game/ui/menu/BaseCell.h"
#include "game/ui/menu/UIAnimatedNumericalText.h"
#include "tests/game/ui/menu/MenuTestSupport.h"

namespace {

using namespace menu_test;

TEST(AnimatedNumberTest, TheCurveStartsAndEndsOnItsKeys) {
  struct Case {
    std::int64_t start, goal;
    float t;
    std::int64_t expected;
  } cases[] = {
      {0, 1000, 0.0f, 0},   {0, 1000, 1.0f, 1000}, {0, 1000, 0.5f, 500},  // (t³−t²)·−0.8 = 0.1 → 500.1
      {1000, 0, 0.5f, 500}, {200, 100, 0.0f, 200}, {-50, 50, 1.0f, 50},
  };
  for (auto& c : cases)
    EXPECT_EQ(UIAnimatedNumericalText::ValueAt(c.start, c.goal, c.t), c.expected) << c.start << "→" << c.goal;
}

class AnimatedLabelTest : public ::testing::Test {
 protected:
  AnimatedLabelTest() {
    auto* g = m.Child("Coins");
    text = g->AddComponent<engine::Text>();
    label = g->AddComponent<UIAnimatedNumericalText>();
  }
  MenuWorld m;
  engine::Text* text = nullptr;
  UIAnimatedNumericalText* label = nullptr;
};

TEST_F(AnimatedLabelTest, CountsToTheGoalAndAddsTheExtraAtTheEnd) {
  int finished = 0;
  auto sub = label->OnAnimatedFinished.Subscribe([&] { ++finished; });
  label->SetValue(1000, 1.0f, 150, false);
  // Frames 30 and 31 together pass the end of the one-second count; the first stop falls inside
  // it, where the value must lie strictly between 0 and 1000.
  m.Frames(30);
  std::int64_t midway = label->CurrentValue();
  EXPECT_GT(midway, 0);
  EXPECT_LT(midway, 1000);
  m.Frames(31);
  EXPECT_EQ(text->GetText(), "1,000 + 150");
  EXPECT_EQ(finished, 1);

  label->SetValue(1000, 1.0f, 0, false);  // the goal already: nothing starts
  EXPECT_FALSE(label->Animating());
  label->SetValue(1000, 0.5f, 0, true);  // counts again from 0
  EXPECT_EQ(label->CurrentValue(), 0);
  m.Frames(31);
  EXPECT_EQ(text->GetText(), "1,000");
  // One from the first count and one from the restart: the call that asked for the value already
  // shown raised no event.
  EXPECT_EQ(finished, 2);
}

TEST_F(AnimatedLabelTest, LargeValuesUseTheBigNumberFormUnlessAFormatIsSet) {
  label->SetNonAnimatedValue(2500000);
  std::string big = text->GetText();
  EXPECT_NE(big, "2,500,000");
  EXPECT_FALSE(big.empty());
  label->SetStringFormat("{0:N0} coins");
  // Set again after the format, so the check does not depend on SetStringFormat redrawing the
  // text.
  label->SetNonAnimatedValue(2500000);
  EXPECT_EQ(text->GetText(), "2,500,000 coins");
}

struct Cell : BaseCell<int> {
  void UpdateContent(int*) override {}
};

TEST(BaseCellTest, EdgeSettersPlaceTheEdgeAndZeroTheOtherAxis) {
  MenuWorld m;
  auto* g = m.Child("Cell");
  auto* cell = g->AddComponent<Cell>();
  cell->SetAnchors({0, 0.5f}, {0, 0.5f});
  cell->SetSizeDelta(200, 100);
  // Neither coordinate is zero, so the later checks can tell that a setter cleared the other axis.
  cell->rectTransform()->SetAnchoredPosition({7, 33});
  // With a width of 200, a left edge at 50 puts the centre at 150 and the right edge at 250.
  cell->SetLeft(50);
  EXPECT_FLOAT_EQ(cell->Left(), 50);
  EXPECT_FLOAT_EQ(cell->Right(), 250);
  EXPECT_FLOAT_EQ(cell->CenterX(), 150);
  EXPECT_FLOAT_EQ(cell->rectTransform()->AnchoredPosition().y, 0);
  cell->SetRight(0);
  EXPECT_FLOAT_EQ(cell->Left(), -200);
  cell->SetTop(10);
  EXPECT_FLOAT_EQ(cell->Top(), 10);
  EXPECT_FLOAT_EQ(cell->Bottom(), -90);
  EXPECT_FLOAT_EQ(cell->rectTransform()->AnchoredPosition().x, 0);
  cell->SetWidth(80);
  EXPECT_FLOAT_EQ(cell->Height(), 100);
}

}  // namespace
