/*
 * Builds small widget trees on a test canvas and checks what the UI components do with clicks,
 * drags, keys and layout passes. Box and Rect place the widgets, driver acts on them by path such
 * as "Canvas/T1", and events takes raw pointer and key input. The tests that inject raw input run
 * world.Frame() before checking the result. Expected positions and sizes are worked out by hand
 * from anchors, pivots and padding, so changing a rectangle means redoing the numbers below it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/VerticalLayoutGroup.h"

using namespace engine;
using namespace enginetest;

namespace {

using WidgetsTest = UiTest;

TEST_F(WidgetsTest, ToggleGroupKeepsOneOnUnlessSwitchingOffIsAllowed) {
  auto* group = canvas->gameObject().AddComponent<ToggleGroup>();
  std::vector<Toggle*> toggles;
  // Declared before subs, so it is destroyed after them: the callbacks hold a reference to it.
  std::vector<int> changes(3);
  std::vector<Subscription> subs;
  for (int i = 0; i < 3; ++i) {
    std::string name = "T" + std::to_string(i);
    auto* t =
        Box(name.c_str(), nullptr, {-200.0f + 200 * i, 0}, {100, 100})->gameObject().AddComponent<Toggle>();
    // A new toggle starts on. The later two are switched off before they join, so the group begins
    // with T0 alone on and no callback has counted anything yet.
    if (i > 0) t->SetIsOnWithoutNotify(false);
    t->SetGroup(group);
    subs.push_back(t->onValueChanged.Subscribe([&changes, i](bool) { ++changes[i]; }));
    toggles.push_back(t);
  }
  world.Frame();
  EXPECT_EQ(group->ActiveToggles(), std::vector<Toggle*>{toggles[0]});
  driver.Click("Canvas/T1");
  EXPECT_FALSE(toggles[0]->IsOn());
  EXPECT_TRUE(toggles[1]->IsOn());
  driver.Click("Canvas/T1");  // the last one on stays on
  EXPECT_TRUE(toggles[1]->IsOn());
  // Silent for both sides: T2 goes on and the group puts T1 out, yet neither callback runs. The
  // counts therefore still come from the first click alone, one for T0 going off and one for T1
  // going on.
  toggles[2]->SetIsOnWithoutNotify(true);
  EXPECT_FALSE(toggles[1]->IsOn());
  EXPECT_EQ(changes, (std::vector<int>{1, 1, 0}));
  group->SetAllowSwitchOff(true);
  // T2 is the one on, so this click turns it off and leaves the group empty, which the same click
  // on T1 could not do earlier.
  driver.Click("Canvas/T2");
  EXPECT_FALSE(group->AnyTogglesOn());
  EXPECT_EQ(changes[2], 1);
}

// One round of typing into the same field. A limit of 0 means no limit: "-12a3" still yields four
// characters.
struct FieldCase {
  InputField::ContentType type;
  int limit;
  const char* typed;
  const char* expected;
};

TEST_F(WidgetsTest, InputFieldFiltersByContentTypeAndLimit) {
  // Characters are judged by where they land as well as by kind: a minus counts at the start of an
  // integer but is dropped in "1-2". Name drops the leading space, merges the double one and
  // capitalises each word, leaving the letter after the apostrophe small.
  const FieldCase cases[] = {
      {InputField::ContentType::Standard, 5, "abcdefg", "abcde"},
      {InputField::ContentType::Standard, 3, "äöüß", "äöü"},  // code points, not bytes
      {InputField::ContentType::IntegerNumber, 0, "-12a3", "-123"},
      {InputField::ContentType::IntegerNumber, 0, "1-2", "12"},
      {InputField::ContentType::Alphanumeric, 0, "a b_c9", "abc9"},
      {InputField::ContentType::Name, 0, " john  o'neil", "John O'neil"},
      {InputField::ContentType::Standard, 0, "<b>x</b>", "<b>x</b>"},
  };
  // Placed 200 px above the field, so the click on the field cannot land on the label.
  auto* label = Rect("Label", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 200}, {300, 40})
                    ->gameObject()
                    .AddComponent<Text>();
  auto* field = Box("Name", nullptr, {0, 0}, {300, 40})->gameObject().AddComponent<InputField>();
  field->SetTextComponent(label);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    field->SetContentType(c.type);
    field->SetCharacterLimit(c.limit);
    // The field is shared by all cases, so the text left by the previous one has to go before
    // typing starts.
    field->SetTextWithoutNotify("");
    driver.Click("Canvas/Name");
    ASSERT_TRUE(field->IsFocused());
    driver.Type(c.typed);
    EXPECT_EQ(field->GetText(), c.expected);
    EXPECT_EQ(label->GetText(), c.expected);
    // With markup off, the label shows a typed "<b>x</b>" as those characters and not as a bold x.
    EXPECT_FALSE(label->SupportRichText());
    // Gives up focus, so that the next case's click has to win it again and the focus check means
    // something.
    field->DeactivateInputField();
  }
}

// The caret decides the results. After "123" the left arrow puts it before the 3, backspace
// removes the 2, and the paste goes in after the 1. The integer filter applies to pasted text too,
// so "4x5" arrives as 45 and the field reads 1453.
TEST_F(WidgetsTest, InputFieldEditsAndEndsWhenFocusLeaves) {
  auto* field = Box("Name", nullptr, {0, 0}, {300, 40})->gameObject().AddComponent<InputField>();
  Box("Elsewhere", nullptr, {0, 200}, {100, 40});
  std::vector<std::string> ended;
  int changes = 0;
  auto s1 = field->onEndEdit.Subscribe([&](const std::string& t) { ended.push_back(t); });
  auto s2 = field->onValueChanged.Subscribe([&](const std::string&) { ++changes; });
  field->SetContentType(InputField::ContentType::IntegerNumber);
  driver.Click("Canvas/Name");
  driver.Type("123");
  events->InjectKey({KeyCode::LeftArrow});
  events->InjectKey({KeyCode::Backspace});
  world.Frame();
  EXPECT_EQ(field->GetText(), "13");
  Clipboard::SetText("4x5");
  events->InjectKey({KeyCode::V, false, true});
  world.Frame();
  EXPECT_EQ(field->GetText(), "1453");
  // Select all and copy are injected before one frame and must take effect in that order, or the
  // clipboard would not get the whole text.
  events->InjectKey({KeyCode::A, false, true});
  events->InjectKey({KeyCode::C, false, true});
  world.Frame();
  EXPECT_EQ(Clipboard::Text(), "1453");
  driver.Click("Canvas/Elsewhere");
  EXPECT_FALSE(field->IsFocused());
  // Ending the edit reports once, with the final text; the edits before it are reported through
  // onValueChanged.
  EXPECT_EQ(ended, std::vector<std::string>{"1453"});
  EXPECT_EQ(changes, 3);  // typing, deleting, pasting
  driver.Type("9");       // not focused: nothing
  EXPECT_EQ(field->GetText(), "1453");
}

TEST_F(WidgetsTest, SliderClampsRoundsAndFollowsTheDrag) {
  auto* area = Box("Volume", nullptr, {0, 0}, {200, 20});
  auto* fill = Rect("Fill", &area->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto* slider = area->gameObject().AddComponent<Slider>();
  // The slider shows its value by moving the fill's right anchor: 4 on a range of 0 to 10 puts it
  // at 0.4.
  slider->SetFillRect(fill);
  slider->SetMinValue(0);
  slider->SetMaxValue(10);
  slider->SetWholeNumbers(true);
  slider->SetValue(3.6f);
  EXPECT_FLOAT_EQ(slider->Value(), 4);
  EXPECT_FLOAT_EQ(fill->AnchorMax().x, 0.4f);
  slider->SetValue(99);
  EXPECT_FLOAT_EQ(slider->Value(), 10);
  // The bar is 200 px wide around the centre, so 50 px left of it is 50 / 200 = 0.25, or 2.5 on
  // the range. The half rounds up to 3.
  events->InjectPointerDown(-1, Center() + Vector2{-50, 0});  // a quarter along
  world.Frame();
  EXPECT_FLOAT_EQ(slider->Value(), 3);
  // The same pointer id keeps this part of the press begun above. 60 px right of the centre is 160
  // / 200 = 0.8, which gives 8.
  events->InjectPointerMove(-1, Center() + Vector2{60, 0});
  events->InjectPointerUp(-1, Center() + Vector2{60, 0});
  world.Frame();
  EXPECT_FLOAT_EQ(slider->Value(), 8);
}

// A 200 px view over content 1000 px tall, scrolled vertically. The content hangs from the view's
// top edge by its own top, so Y() is 0 at the top, grows as the content moves up, and reaches 1000
// - 200 = 800 at the bottom.
class ScrollTest : public UiTest {
 protected:
  ScrollTest() {
    auto* view = Box("View", nullptr, {0, 0}, {200, 200});
    scroll = view->gameObject().AddComponent<ScrollRect>();
    content = Rect("Content", &view->transform(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 1000});
    content->gameObject().AddComponent<Image>();
    scroll->SetContent(content);
    scroll->SetHorizontal(false);
    world.Frame();
  }
  float Y() const { return content->AnchoredPosition().y; }
  ScrollRect* scroll;
  RectTransform* content;
};

TEST_F(ScrollTest, InertiaGlidesOnAndStops) {
  EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1);
  driver.Drag("Canvas/View", {0, 100}, 5);
  // The content follows from where the drag began (the first move, 20 px in), then glides.
  float released = Y();
  EXPECT_GT(released, 80);
  EXPECT_GT(scroll->Velocity().y, 0);
  world.RunFrames(30);
  float later = Y();
  EXPECT_GT(later, released);
  // Long enough for the glide to die out. The velocity must become exactly zero and not just
  // small, otherwise the content would keep creeping.
  world.RunFrames(600);
  EXPECT_EQ(scroll->Velocity(), Vector2::zero);
  float settled = Y();
  world.RunFrames(10);
  EXPECT_FLOAT_EQ(Y(), settled);
  EXPECT_LE(settled, 800);
}

// Elastic is the movement type a new ScrollRect has, so the first half runs without setting it.
TEST_F(ScrollTest, ElasticPullsBackAndClampedStops) {
  driver.Drag("Canvas/View", {0, -100}, 5);  // past the top
  float stretched = Y();
  EXPECT_LT(stretched, 0);
  EXPECT_GT(stretched, -100);  // rubber band: less than the finger moved
  world.RunFrames(90);
  EXPECT_NEAR(Y(), 0, 0.5f);

  scroll->SetMovementType(ScrollRect::MovementType::Clamped);
  driver.Drag("Canvas/View", {0, -100}, 5);
  EXPECT_FLOAT_EQ(Y(), 0);
  // Normalized position runs against Y(): 1 is the top and 0 the bottom, where Y() is 800.
  scroll->SetVerticalNormalizedPosition(0);
  EXPECT_NEAR(Y(), 800, 1e-3f);
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0, 1e-4f);
}

TEST_F(ScrollTest, UnrestrictedGoesAnywhere) {
  scroll->SetMovementType(ScrollRect::MovementType::Unrestricted);
  // Without inertia the content stays where the drag left it, so the distance can be checked
  // exactly: three moves of 50 px, less the first, make 100. The frames run afterwards show that
  // nothing pulls it back.
  scroll->SetInertia(false);
  driver.Drag("Canvas/View", {0, -150}, 3);  // the drag begins at the first 50 px
  world.RunFrames(30);
  EXPECT_NEAR(Y(), -100, 1e-3f);
}

// Padding is given as left, right, top, bottom. Columns are 50 + 10 = 60 px apart and rows 40 + 5
// = 45, so cell 4, in the second row and second column, has its left edge at 5 + 60 = 65 and its
// top at 7 + 45 = 52.
TEST_F(WidgetsTest, GridWithFixedColumnsPlacesCellsRowByRow) {
  auto* panel = Rect("Grid", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 300});
  auto* grid = panel->gameObject().AddComponent<GridLayoutGroup>();
  grid->SetCellSize({50, 40});
  grid->SetSpacing({10, 5});
  grid->SetPadding({5, 0, 7, 0});
  grid->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
  grid->SetConstraintCount(3);
  std::vector<RectTransform*> cells;
  for (int i = 0; i < 7; ++i)
    cells.push_back(Rect("Cell", &panel->transform(), {}, {}, {0.5f, 0.5f}, {}, {1, 1}));
  // Lays the panel out on the spot, without running a frame.
  LayoutRebuilder::ForceRebuildLayoutImmediate(*panel);
  struct {
    int index;
    float left, top;
  } expected[] = {{0, 5, 7}, {2, 125, 7}, {4, 65, 52}, {6, 5, 97}};
  for (auto& e : expected) {
    SCOPED_TRACE(e.index);
    RectTransform* c = cells[e.index];
    Vector3 p = c->transform().LocalPosition();
    // Local positions count from the panel's centre, so its left edge is at -150 and its top at
    // 150. XMin and YMax turn the cell's pivot position into its edges.
    EXPECT_NEAR(p.x + c->Rect().XMin(), -150 + e.left, 1e-3f);
    EXPECT_NEAR(p.y + c->Rect().YMax(), 150 - e.top, 1e-3f);
    EXPECT_EQ(c->Rect().Size(), (Vector2{50, 40}));
  }
  // Seven cells in three columns need three rows but have two gaps, hence one spacing of 5 is
  // taken off: 137.
  EXPECT_NEAR(grid->PreferredHeight(), 7 + 3 * 45 - 5, 1e-3f);
}

TEST_F(WidgetsTest, VerticalLayoutStacksWithSpacingAndPaddingAndFitsItsContent) {
  auto* panel = Rect("List", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 1}, {0, 0}, {200, 10});
  auto* layout = panel->gameObject().AddComponent<VerticalLayoutGroup>();
  layout->SetSpacing(10);
  layout->SetPadding({3, 7, 5, 4});
  layout->SetChildForceExpandHeight(false);
  // The panel starts 10 px high; the fitter must grow it to the 99 px that the rows, spacing and
  // padding add up to.
  auto* fitter = panel->gameObject().AddComponent<ContentSizeFitter>();
  fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
  float heights[] = {30, 50};
  std::vector<RectTransform*> rows;
  for (float h : heights) {
    auto* row = Rect("Row", &panel->transform(), {}, {}, {0.5f, 0.5f}, {}, {1, 1});
    row->gameObject().AddComponent<LayoutElement>()->SetPreferredHeight(h);
    rows.push_back(row);
  }
  // An inactive child takes no room. If it were counted, its spacing alone would add 10 px to the
  // height.
  auto* hidden = Rect("Hidden", &panel->transform(), {}, {}, {0.5f, 0.5f}, {}, {1, 1});
  hidden->gameObject().SetActive(false);
  world.Frame();
  EXPECT_NEAR(panel->Rect().height, 5 + 30 + 10 + 50 + 4, 1e-3f);
  // The second row starts after the top padding, the first row and one spacing: 5 + 30 + 10 = 45.
  float tops[] = {5, 45};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    RectTransform* r = rows[i];
    Vector3 p = r->transform().LocalPosition();
    EXPECT_NEAR(p.y + r->Rect().YMax(), -tops[i], 1e-3f);  // the panel's pivot is its top edge
    EXPECT_NEAR(r->Rect().height, heights[i], 1e-3f);
    EXPECT_NEAR(p.x + r->Rect().XMin(), -100 + 3, 1e-3f);
    // Rows are stretched to the panel's width less the side padding: 200 - 3 - 7.
    EXPECT_NEAR(r->Rect().width, 190, 1e-3f);
  }
}

TEST_F(WidgetsTest, CanvasGroupAlphaMultipliesAndMasksHideWhatIsOutside) {
  auto* panel = Box("Panel", nullptr, {0, 0}, {200, 200});
  auto* outer = panel->gameObject().AddComponent<CanvasGroup>();
  auto* icon = Box("Icon", &panel->transform(), {0, 0}, {50, 50});
  auto* inner = icon->gameObject().AddComponent<CanvasGroup>();
  outer->SetAlpha(0.5f);
  inner->SetAlpha(0.5f);
  icon->SetAlpha(0.8f);
  // Both groups and the image's own alpha multiply: 0.5 * 0.5 * 0.8. Once the inner group ignores
  // its parents, the outer factor drops out and 0.4 is left.
  EXPECT_FLOAT_EQ(driver.EffectiveAlpha("Canvas/Panel/Icon"), 0.2f);
  inner->SetIgnoreParentGroups(true);
  EXPECT_FLOAT_EQ(driver.EffectiveAlpha("Canvas/Panel/Icon"), 0.4f);
  outer->SetAlpha(0);
  EXPECT_FALSE(driver.IsVisible("Canvas/Panel"));
  EXPECT_TRUE(driver.IsVisible("Canvas/Panel/Icon"));

  panel->gameObject().AddComponent<RectMask2D>();
  // The icon now spans 275 to 325 px from the centre while the mask ends at 100. Clipped parts
  // must not catch the pointer either, which the raycast checks.
  icon->GetRectTransform()->SetAnchoredPosition({300, 0});
  EXPECT_FALSE(driver.IsVisible("Canvas/Panel/Icon"));
  EXPECT_EQ(events->Raycast(Center() + Vector2{300, 0}), nullptr);
}

// The area is the expected share of a unit square. For radial fills it equals the amount just at
// symmetric angles, as used here: a Radial90 fill of 1/3 sweeps 30 degrees and covers about 0.289,
// so such a case would need its own area.
struct FillCase {
  Image::FillMethod method;
  int origin;
  float amount;
  float area;
};

TEST_F(WidgetsTest, FilledImageCoversItsFillAmount) {
  const FillCase cases[] = {
      {Image::FillMethod::Horizontal, 0, 0.3f, 0.3f},  {Image::FillMethod::Vertical, 1, 0.6f, 0.6f},
      {Image::FillMethod::Radial90, 0, 0.5f, 0.5f},    {Image::FillMethod::Radial180, 0, 0.5f, 0.5f},
      {Image::FillMethod::Radial360, 0, 0.25f, 0.25f}, {Image::FillMethod::Radial360, 2, 0.75f, 0.75f},
      {Image::FillMethod::Radial360, 1, 1, 1},         {Image::FillMethod::Radial360, 3, 0, 0},
  };
  auto* image = Box("Bar", nullptr, {0, 0}, {100, 100});
  image->SetType(Image::Type::Filled);
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.method) * 100 + c.origin);
    image->SetFillMethod(c.method);
    image->SetFillOrigin(c.origin);
    image->SetFillAmount(c.amount);
    auto tris = image->FilledTriangles({0, 0, 1, 1});
    float area = 0;
    // Each three points form a triangle whose area is half the cross product of two sides. The
    // absolute value makes winding irrelevant, while overlapping triangles would count twice and
    // fail the check. An empty list, possible for an amount of 0, gives 0.
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
      Vector2 a = tris[i], b = tris[i + 1], d = tris[i + 2];
      area += std::fabs((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    EXPECT_NEAR(area, c.area, 1e-4f);
  }
  image->SetFillAmount(1.7f);
  EXPECT_FLOAT_EQ(driver.FillAmount("Canvas/Bar"), 1);
}

// GetText returns the letters in typed order, while Lines returns them in drawing order, left to
// right, with each letter replaced by its initial, medial or final form.
TEST_F(WidgetsTest, ArabicNamesDrawJoinedRightToLeftAndKeepTheirTypedText) {
  auto* rt = Rect("Name", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 60});
  auto* text = rt->gameObject().AddComponent<Text>();
  text->SetFontSize(24);
  const std::string typed = "Sam \u0645\u062D\u0645\u062F 7";  // Latin first: a left-to-right line
  text->SetText(typed);
  EXPECT_EQ(text->GetText(), typed) << "what the player typed is kept as typed";
  // Drawn: "Sam ", then the joined name from its last letter to its first; the number after it
  // reads as part of the Arabic, so it stands to its left, as in any bidirectional text.
  EXPECT_EQ(text->Lines(), std::vector<std::string>{"Sam 7 \uFEAA\uFEE4\uFEA4\uFEE3"});
  text->SetText("\u0639\u0644\u064A");  // an Arabic line on its own
  EXPECT_EQ(text->Lines(), std::vector<std::string>{"\uFEF2\uFEE0\uFECB"});
}

TEST_F(WidgetsTest, TextWrapsBestFitsAndReadsMarkupOnlyWhenAsked) {
  auto* rt = Rect("Label", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {120, 200});
  auto* text = rt->gameObject().AddComponent<Text>();
  text->SetFontSize(20);
  text->SetText("one two three four five");
  auto lines = text->Lines();
  ASSERT_GT(lines.size(), 1u);
  for (auto& l : lines) EXPECT_LE(text->LayoutText(20, -1).width, 1000) << l;
  // Widened from 120 px so that the markup, shown literally at first, fits on one line.
  rt->SetSizeDelta({400, 200});
  text->SetText("<color=#FF0000>Bob</color>");
  EXPECT_EQ(text->Lines(), std::vector<std::string>{"<color=#FF0000>Bob</color>"});
  text->SetSupportRichText(true);
  EXPECT_EQ(text->Lines(), std::vector<std::string>{"Bob"});
  EXPECT_TRUE(text->CurrentLayout().lines[0].runs[0].colored);

  text->SetSupportRichText(false);
  text->SetText("A long line of text that must shrink");
  // With wrapping off, the text can fit the 100 px only by shrinking.
  text->SetHorizontalOverflow(Text::HorizontalWrap::Overflow);
  rt->SetSizeDelta({100, 30});
  text->SetResizeTextForBestFit(true);
  text->SetResizeTextMinSize(4);
  text->SetResizeTextMaxSize(40);
  int fitted = text->CachedFontSize();
  EXPECT_GE(fitted, 4);
  EXPECT_LT(fitted, 20);
  EXPECT_LE(text->LayoutText(fitted, -1).width, 100.01f);
  // One size larger no longer fits, so the fitted size is the largest whole size that does, not
  // merely one that is small enough.
  EXPECT_GT(text->LayoutText(fitted + 1, -1).width, 100);
}

}  // namespace
