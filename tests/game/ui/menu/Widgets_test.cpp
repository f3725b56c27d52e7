// The small widgets: the campaign pin, the fade-ins, the gradient, the currency amount; the daily
// bonus's weapon day once every weapon is owned; the map strip's drag inertia.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Canvas2D.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/ToggleGroup.h"
#include "game/core/App.h"
#include "game/core/BigNumberFormatter.h"
#include "game/model/DailyBonus.h"
#include "game/model/RegionList.h"
#include "game/ui/menu/Gradient.h"
#include "game/ui/menu/UIDailyBonus.h"
#include "game/ui/menu/UIFlashingEffect.h"
#include "game/ui/menu/UIHomeCompainPin.h"
#include "game/ui/menu/UIItemToggle.h"
#include "game/ui/menu/UIMapScrollView.h"
#include "game/ui/menu/UINotEnoughCurrency.h"
#include "tests/game/ui/menu/MenuRun.h"
#include "tests/game/ui/menu/MenuTestSupport.h"

namespace {

using menu_test::MenuRun;
using menu_test::MenuWorld;
using OVFramework::Framework::App;
using Talvor::UI::Menus::Gradient;

// Levels count from zero, so the divisor is the total minus one: 20 of 41 gives 20 / 40 = 0.5, and
// 39 of 40 is already full. With a total of 1 or 0 that divisor is no use, and the table fixes the
// results: 0 of 1 is empty, 1 of 1 is full and 0 of 0 is empty. Values outside the range end at 0
// or 1.
TEST(CampaignPinTest, ProgressIsWonLevelsOverTheLastLevel) {
  struct Case {
    int current, total;
    float progress;
  } cases[] = {{0, 40, 0}, {39, 40, 1}, {20, 41, 0.5f}, {10, 41, 0.25f}, {0, 1, 0},
               {1, 1, 1},  {0, 0, 0},   {55, 41, 1},    {-3, 41, 0}};  // saved levels out of range
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(UIHomeCompainPin::Progress(c.current, c.total), c.progress)
        << c.current << "/" << c.total;
}

TEST(CampaignPinTest, HomeShowsTheSelectedRegionThenTheOthersInTurn) {
  MenuRun m;
  ASSERT_TRUE(m.Start()) << m.errors;
  RegionList& regions = m.User()->Regions();
  ASSERT_EQ(regions.Count(), 3);
  // Selecting region 1 rather than the first shows that the pin follows the selection and does not
  // simply start at index 0.
  regions[1]->Unlock();
  regions.SetSelected(regions[1]);
  regions[1]->SetCurrentLevel(20);
  auto* pin = m.ui.Get<UIHomeCompainPin>(m.Window("HomeWindow/Campaign/Pin"));
  ASSERT_NE(pin, nullptr);
  // Short times let several picture changes fit into the frame limit of the loop below.
  pin->_duration = 0.5f;
  pin->_fadeDuration = 0.25f;
  // Back on the home screen, the pin starts over from the selected region.
  ASSERT_TRUE(m.Tap(m.Window("HomeWindow/Team")));
  ASSERT_TRUE(m.Tap(m.Window("TopBar/Bar/Home")));
  ASSERT_TRUE(m.ui.IsVisible(m.Window("HomeWindow/Campaign/Pin")));
  float expected = UIHomeCompainPin::Progress(20, regions[1]->TotalLevel());
  EXPECT_NEAR(m.ui.FillAmount(m.Window("HomeWindow/Campaign/Pin/Bar/Fill")), expected, 1e-5f);
  EXPECT_EQ(m.ui.TextOf(m.Window("HomeWindow/Campaign/Pin/Value")),
            std::to_string(static_cast<int>(std::lround(expected * 100))) + "%");
  // The first entry is taken before any frame runs, so it has to be the selected region. From
  // there the index goes up and wraps at three: 1, 2, 0, then 1 and 2 again. Five entries
  // therefore cover a full round and the start of the next.
  std::vector<int> order{pin->CurrentRegionIndex()};
  EXPECT_EQ(pin->Current()->GetSprite(), regions[1]->SceneThumbnail());
  // Only a change of index is recorded, however many frames a picture stays. The frame limit ends
  // the loop if the pin stalls, and the shorter list then fails the comparison.
  for (int frame = 0; frame < 600 && order.size() < 5; ++frame) {
    m.Frames(1);
    if (pin->CurrentRegionIndex() != order.back()) order.push_back(pin->CurrentRegionIndex());
  }
  EXPECT_EQ(order, (std::vector<int>{1, 2, 0, 1, 2}));
  // Mid cross-fade both pictures show; after it only the new one.
  m.Frames(40);
  auto* one = m.ui.Get<engine::Image>(m.Window("HomeWindow/Campaign/Pin/Pictures/One"));
  auto* two = m.ui.Get<engine::Image>(m.Window("HomeWindow/Campaign/Pin/Pictures/Two"));
  // The 40 frames can end inside a cross-fade or between two, so one or two active pictures are
  // both right; none would leave the pin blank.
  int shown = (one->gameObject().ActiveSelf() ? 1 : 0) + (two->gameObject().ActiveSelf() ? 1 : 0);
  EXPECT_GE(shown, 1);
  EXPECT_EQ(pin->Current()->GetSprite(), regions[pin->CurrentRegionIndex()]->SceneThumbnail());
}

// Builds an inactive object that carries both the image and the effect. Activating the object
// starts the effect, so each test decides when the first run begins.
class FlashingTest : public ::testing::Test {
 protected:
  FlashingTest() {
    target = m.Child("Target");
    image = target->AddComponent<engine::Image>();
    // Switched off before the effect is added, so that its target and times are set by the time
    // the first activation starts it.
    target->SetActive(false);
    effect = target->AddComponent<UIFlashingImage>();
    effect->_target = image;
    // Equal bounds leave no spread in the delay: it is 0.1 s in every run, and the frame counts in
    // the tests can rely on it.
    effect->_delayMin = 0.1f;
    effect->_delayMax = 0.1f;
    effect->_duration = 0.5f;
  }
  MenuWorld m;
  engine::GameObject* target = nullptr;
  engine::Image* image = nullptr;
  UIFlashingImage* effect = nullptr;
};

TEST_F(FlashingTest, EachActivationFadesInOnceAndARestartWhileRunningIsIgnored) {
  target->SetActive(true);
  EXPECT_TRUE(effect->Running());
  EXPECT_FLOAT_EQ(image->Alpha(), 0);
  m.Frames(20);  // past the delay, mid fade
  float mid = image->Alpha();
  effect->StartEffect();  // a second start would drop the alpha back to 0
  EXPECT_FLOAT_EQ(image->Alpha(), mid);
  // Together with the 20 frames before, this outlasts the 0.1 s delay and the 0.5 s fade.
  m.Frames(40);
  EXPECT_FALSE(effect->Running());
  EXPECT_FLOAT_EQ(image->Alpha(), 1);
  // Done: a new start runs again; going inactive midway leaves it whole and ready for the next.
  effect->StartEffect();
  EXPECT_TRUE(effect->Running());
  m.Frames(10);
  // Deactivation has to finish the fade at full alpha. Stopping at the value reached would leave
  // the picture half transparent.
  target->SetActive(false);
  EXPECT_FALSE(effect->Running());
  EXPECT_FLOAT_EQ(image->Alpha(), 1);
  target->SetActive(true);
  EXPECT_TRUE(effect->Running());
  EXPECT_FLOAT_EQ(image->Alpha(), 0);
}

TEST_F(FlashingTest, NothingRunsWhileInactiveOrWithoutATarget) {
  // The fixture leaves the object inactive, so a direct call must not start anything although the
  // target is set.
  effect->StartEffect();
  EXPECT_FALSE(effect->Running());
  effect->_target = nullptr;
  // Activation would normally start the effect; here the missing target is the only thing that
  // holds it back.
  target->SetActive(true);
  EXPECT_FALSE(effect->Running());
}

TEST(ItemToggleTest, TurningOnSelectsTheItemAndTurningOffDoesNot) {
  MenuWorld m;
  auto* g = m.Child("Toggle");
  auto* toggle = g->AddComponent<engine::Toggle>();
  // Sets the starting state without raising an event, so that the later switch to on is a real
  // change.
  toggle->SetIsOnWithoutNotify(false);
  auto* item = g->AddComponent<UIItemToggle>();
  item->_toggle = toggle;
  OVFramework::Framework::Data::ItemData data;
  item->SetData(&data);
  std::vector<OVFramework::Framework::Data::ItemData*> picked;
  auto sub =
      item->OnSelected.Subscribe([&](OVFramework::Framework::Data::ItemData* d) { picked.push_back(d); });
  item->SetSelected(true);
  EXPECT_TRUE(item->Selected());
  item->SetSelected(false);
  EXPECT_FALSE(item->Selected());
  // Two changes, one event: only the change to on reports the item, and it passes the pointer
  // given to SetData.
  ASSERT_EQ(picked.size(), 1u);
  EXPECT_EQ(picked[0], &data);
  item->_toggle = nullptr;  // without a toggle it is never selected
  EXPECT_FALSE(item->Selected());
}

// The corners run round the rectangle from (x0, y0) by way of (x0, y1). They share one colour,
// which stands for the graphic's own colour before the gradient is blended in.
std::vector<engine::UIVertex> Quad(float x0, float x1, float y0, float y1, engine::Color c) {
  return {{{x0, y0}, c}, {{x0, y1}, c}, {{x1, y1}, c}, {{x1, y0}, c}};
}

// The gradient runs from black to white over a grey quad of 0.5. Multiply gives 0.5 * 0 = 0 and
// 0.5 * 1 = 0.5; Override ignores the grey; Add gives 0.5 and 1.5 with an alpha of 1 + 1 = 2, so
// sums are not cut off at 1. An offset of 0.5 brings the far corner to the middle grey while the
// near one keeps the start colour.
TEST(GradientTest, BlendsTheGradientAcrossTheAxis) {
  MenuWorld m;
  auto* g = m.Child("G")->AddComponent<Gradient>();
  const engine::Color grey{0.5f, 0.5f, 0.5f, 1};
  struct Case {
    Gradient::TypeGradient type;
    Gradient::Blend blend;
    float offset;
    engine::Color low, high;  // the corners at the axis's minimum and maximum
  } cases[] = {
      {Gradient::TypeGradient::Horizontal, Gradient::Blend::Multiply, 0, {0, 0, 0, 1}, grey},
      {Gradient::TypeGradient::Horizontal, Gradient::Blend::Override, 0, {0, 0, 0, 1}, {1, 1, 1, 1}},
      {Gradient::TypeGradient::Horizontal,
       Gradient::Blend::Add,
       0,
       {0.5f, 0.5f, 0.5f, 2},
       {1.5f, 1.5f, 1.5f, 2}},
      {Gradient::TypeGradient::Vertical, Gradient::Blend::Override, 0, {0, 0, 0, 1}, {1, 1, 1, 1}},
      {Gradient::TypeGradient::Horizontal, Gradient::Blend::Override, 0.5f, {0, 0, 0, 1}, grey},
  };
  for (const auto& c : cases) {
    g->SetGradientType(c.type);
    g->SetBlendMode(c.blend);
    g->SetOffset(c.offset);
    // ModifyMesh changes the vertices in place, so each case needs a fresh quad; a reused one
    // would carry over the colours of the case before.
    auto stream = Quad(10, 110, 20, 70, grey);
    g->ModifyMesh(stream);
    bool horizontal = c.type == Gradient::TypeGradient::Horizontal;
    for (const auto& v : stream) {
      float along = horizontal ? v.position.x : v.position.y;
      // The quad begins at 10 across and 20 up, so a vertex at that coordinate is a low corner and
      // the others are high ones.
      const engine::Color& want = along == (horizontal ? 10 : 20) ? c.low : c.high;
      // Red is enough for the colour, as the three channels are equal in every expected value.
      EXPECT_NEAR(v.color.r, want.r, 1e-4f) << static_cast<int>(c.blend) << " at " << along;
      EXPECT_NEAR(v.color.a, want.a, 1e-4f) << static_cast<int>(c.blend) << " at " << along;
    }
  }
  // A graphic without extent along the axis takes the start colour instead of dividing by zero.
  g->SetGradientType(Gradient::TypeGradient::Horizontal);
  g->SetBlendMode(Gradient::Blend::Override);
  g->SetOffset(0);
  auto flat = Quad(50, 50, 0, 10, grey);
  g->ModifyMesh(flat);
  for (const auto& v : flat) EXPECT_FALSE(std::isnan(v.color.r));
  EXPECT_NEAR(flat[0].color.r, 0, 1e-4f);
}

TEST(GradientTest, AnImageDrawsItsCornersInTheGradientsColours) {
  MenuWorld m;
  auto* g = m.Child("Bar");
  auto* rt = g->GetComponent<engine::RectTransform>();
  rt->SetSizeDelta({200, 40});
  g->AddComponent<engine::Image>();
  auto* gradient = g->AddComponent<Gradient>();
  gradient->SetBlendMode(Gradient::Blend::Override);
  // The canvas is shared, so it is emptied first; the four vertices counted below are then those
  // of this one frame.
  engine::Canvas2D::Get().Clear();
  m.Frames(1);
  const auto& drawn = engine::Canvas2D::Get().Vertices();
  ASSERT_EQ(drawn.size(), 4u);
  // The left edge is taken from the drawn vertices, as their canvas position depends on the
  // layout. Type and offset are not set here, so the check also pins the defaults: horizontal,
  // black at the left, white at the right.
  float left = std::min({drawn[0].position.x, drawn[1].position.x, drawn[2].position.x, drawn[3].position.x});
  for (const auto& v : drawn) EXPECT_NEAR(v.color.r, v.position.x == left ? 0.0f : 1.0f, 1e-4f);
  // Switched off, the image is plain again.
  gradient->SetEnabled(false);
  engine::Canvas2D::Get().Clear();
  m.Frames(1);
  ASSERT_EQ(engine::Canvas2D::Get().Vertices().size(), 4u);
  for (const auto& v : engine::Canvas2D::Get().Vertices()) EXPECT_NEAR(v.color.r, 1, 1e-4f);
  engine::Canvas2D::Get().Clear();
}

TEST(GradientTest, TheMenuBackgroundDarkensTowardsTheBottom) {
  std::string why;
  if (!engine::OffscreenRenderingAvailable(&why)) GTEST_SKIP() << "no offscreen drawing here: " << why;
  MenuRun m;
  ASSERT_TRUE(m.Start()) << m.errors;
  engine::CapturedFrame f;
  ASSERT_TRUE(m.Capture(f, "background"));
  // Both samples have the same x, so only the height differs between them. The y of the picture
  // counts downwards: 120 is near the top and 712 near the bottom.
  engine::Color32 top = f.At(1272, 120), bottom = f.At(1272, 712);
  // The margin of 5 keeps a difference of a step or two from passing as a gradient.
  EXPECT_GT(top.b, bottom.b + 5) << int(top.b) << " vs " << int(bottom.b);
  EXPECT_GT(top.r, bottom.r);
}

TEST(CurrencyTextTest, TheShortfallPopupCountsTheBalance) {
  MenuRun m;
  ASSERT_TRUE(m.Start()) << m.errors;
  auto* popup = m.Control()->GetPopup<UINotEnoughCurrency>();
  ASSERT_NE(popup, nullptr);
  int balance = m.User()->SoftCurrency();
  // Asks for 5000 more than the player owns, so there is a real shortfall to show.
  popup->Show(OVFramework::Framework::Store::Currency::Soft, balance + 5000, {});
  m.Frames(20);
  EXPECT_EQ(m.ui.TextOf(m.Popup("NotEnoughPopup/Panel/Balance/Amount")), std::to_string(balance));
  m.User()->SetSoftCurrency(balance + 100);
  // After three frames the text must not yet show the new balance, and after 40 more it must. A
  // jump to the value would fail the first check, a count that never arrives the second.
  m.Frames(3);
  EXPECT_NE(m.ui.TextOf(m.Popup("NotEnoughPopup/Panel/Balance/Amount")), std::to_string(balance + 100));
  m.Frames(40);
  EXPECT_EQ(m.ui.TextOf(m.Popup("NotEnoughPopup/Panel/Balance/Amount")), std::to_string(balance + 100));
  engine::CapturedFrame frame;
  EXPECT_TRUE(m.Capture(frame, "notenough"));
}

TEST(DailyBonusScreenTest, TheWeaponDayShowsCoinsOnceEveryWeaponIsOwned) {
  MenuRun m;
  ASSERT_TRUE(m.Start()) << m.errors;
  auto* bonus = App::DailyBonus();
  ASSERT_NE(bonus, nullptr);
  // With one of each weapon owned there is none left to give, and the prize of that day turns into
  // soft currency.
  for (auto* w : bonus->WeaponSequences()) w->SetAmount(1);
  m.Control()->ShowScreen(OVFramework::Framework::UI::UIScreenType::DailyBonus);
  m.Frames(20);
  auto* window = m.ui.Get<UIDailyBonus>(m.Window("DailyBonusWindow"));
  ASSERT_NE(window, nullptr);
  // The cards of the running sequence fill the indices from 0, so its length is the index of the
  // card after them, the weapon day. The assertion below keeps that index inside the card list.
  std::size_t days = bonus->CurrentBonusSequence().size();
  ASSERT_LT(days, window->_cards.size());
  UIDailyBonusCard* weaponDay = window->_cards[days].get();
  ASSERT_TRUE(weaponDay->gameObject().ActiveSelf());
  const auto* prize = bonus->WeaponDayPrize();
  ASSERT_NE(prize, nullptr);
  ASSERT_EQ(prize->Item().size(), 1u);
  EXPECT_EQ(prize->Item()[0].Item(), m.User()->SoftCurrencyData());
  EXPECT_EQ(weaponDay->_txtAmountOrName->GetText(),
            OVFramework::Utilities::BigNumberFormatter::Shared().Format(prize->Item()[0].Amount()));
  EXPECT_EQ(weaponDay->_iconSprite->GetSprite(), m.User()->SoftCurrencyData()->Icon());
  engine::CapturedFrame frame;
  EXPECT_TRUE(m.Capture(frame, "daily-coins"));
}

TEST(MapStripTest, AReleasedDragGlidesOnAndSlowsToAStop) {
  MenuRun m;
  ASSERT_TRUE(m.Start()) << m.errors;
  ASSERT_TRUE(m.Tap(m.Window("HomeWindow/Campaign")));
  m.Frames(40);
  auto* strip = m.ui.Get<UIMapScrollView>(m.Window("MapWindow/Strip"));
  ASSERT_NE(strip, nullptr);
  ASSERT_FALSE(strip->Scrolling());
  // A narrow strip (a square screen's), so the three cards do not all fit.
  auto* rt = m.ui.Get<engine::RectTransform>(m.Window("MapWindow/Strip"));
  rt->SetSizeDelta({-500, rt->SizeDelta().y});
  m.Frames(2);
  // The overflow must be more than the 60 units dragged later, or the end of the strip could stop
  // the drag before the glide begins.
  ASSERT_GT(strip->Cells().back()->Right(), strip->VisibleWidth() + 100);
  // The left edge of the first card serves as the scroll position; it gets smaller as the strip
  // moves left.
  auto left = [&] { return strip->Cells().front()->Left(); };
  // At the left edge a drag to the right does not move the strip.
  float start = left();
  m.ui.Drag(m.Window("MapWindow/Strip"), {200, 0}, 5);
  m.Frames(30);
  EXPECT_FLOAT_EQ(left(), start);

  // A drag to the left moves it with the pointer, and on after the release.
  m.ui.Drag(m.Window("MapWindow/Strip"), {-60, 0}, 5);
  float released = left();
  // Most of the 60 units must show up as movement; 40 leaves room for the part of a drag that does
  // not move the strip.
  EXPECT_LT(released, start - 40);
  std::vector<float> steps;
  float last = released;
  for (int i = 0; i < 120; ++i) {
    m.Frames(1);
    // Old position minus new, so a glide to the left gives positive steps.
    steps.push_back(last - left());
    last = left();
  }
  EXPECT_GT(steps.front(), 1.0f) << "no glide after the release";
  // Each step may be at most as long as the one before, apart from rounding, so the strip never
  // speeds up again on its own.
  for (std::size_t i = 1; i < steps.size(); ++i) EXPECT_LE(steps[i], steps[i - 1] + 1e-3f) << i;
  EXPECT_LT(std::fabs(steps.back()), 0.11f) << "still moving";
  EXPECT_LT(std::fabs(strip->MoveX()), 0.11f);
  // The glide covers a bounded distance: a fraction of the last frame's step over the friction.
  float glide = released - left();
  EXPECT_GT(glide, 0);
  EXPECT_LT(glide, 300);
}

}  // namespace

namespace {

TEST(MapStripTest, OpeningARegionScrollsItIntoViewWithoutRunningPastTheStripsEnd) {
  menu_test::MenuRun m;
  ASSERT_TRUE(m.Start()) << m.errors;
  RegionList& regions = m.User()->Regions();
  ASSERT_GE(regions.Count(), 2);
  for (int i = 0; i < regions.Count(); ++i) regions[i]->Unlock();
  ASSERT_TRUE(m.Tap(m.Window("HomeWindow/Campaign")));
  auto* strip = m.ui.Get<UIMapScrollView>(m.Window("MapWindow/Strip"));
  ASSERT_NE(strip, nullptr);
  auto* rt = m.ui.Get<engine::RectTransform>(m.Window("MapWindow/Strip"));
  for (float narrower : {0.0f, -500.0f}) {  // a 16:9 screen's strip, and a square one's
    SCOPED_TRACE(narrower);
    rt->SetSizeDelta({narrower, rt->SizeDelta().y});
    m.Frames(2);
    // Region 1 and the last one; with just two regions both are index 1 and the same card is
    // selected twice.
    for (int i : {1, regions.Count() - 1}) {
      strip->SelectRegion(regions[i]);
      m.Frames(150);  // the selection's waits and its whole scroll
      ASSERT_EQ(strip->CurrentRegion(), regions[i]);
      float width = strip->VisibleWidth();
      UIMapCell* card = strip->CellOf(regions[i]);
      // The card's left edge and the list's right edge are checked together, since scrolling far
      // enough for one can push the other out of view.
      float listRight = m.ui.Get<UIMapLevelList>(m.Window("MapWindow/Strip/LevelList"))->Right();
      EXPECT_GE(card->Left(), 0) << "the opened card is in view";
      EXPECT_LE(listRight, width) << "its levels are in view";
      // No more empty strip at the right than the scroll's last step left there.
      EXPECT_GE(strip->Cells().back()->Right(), width - 60) << "the strip ran past its end";
    }
    // Closes the open region, so that the next width does not begin with the selection made at
    // this one.
    strip->SelectRegion(nullptr);
    m.Frames(10);
  }
}

}  // namespace
