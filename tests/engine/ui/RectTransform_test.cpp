/*
 * Checks that anchors, pivot, anchored position and size delta resolve to the right rectangle, and
 * that they stay in step when something else moves the element: offset and edge setters, the
 * parent's size, the plain transform, copying or a new parent. The last tests cover the canvas
 * scale. A rectangle made without a parent hangs under the 1280 × 720 canvas, whose world space is
 * screen pixels with y up. Apart from the scaled canvas, layout values are read straight after a
 * change, without running a frame, so they must be current at once.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/scene/Objects.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransformUtility.h"

using namespace engine;
using namespace enginetest;

namespace {

// x and y are the lower left corner as seen from the pivot, so a 40 × 20 rectangle with a centred
// pivot starts at (-20, -10).
void ExpectRect(const engine::Rect& r, float x, float y, float w, float h) {
  EXPECT_NEAR(r.x, x, 1e-3f);
  EXPECT_NEAR(r.y, y, 1e-3f);
  EXPECT_NEAR(r.width, w, 1e-3f);
  EXPECT_NEAR(r.height, h, 1e-3f);
}

using RectTransformTest = UiTest;

struct AnchorCase {
  const char* name;
  // The size is added to the span between the anchors: with both anchors on one point it is the
  // plain size, and on a stretched axis a negative value is the total margin.
  Vector2 anchorMin, anchorMax, pivot, anchored, size;
  engine::Rect rect;  // local, relative to the pivot
  Vector2 local;      // transform local position in the parent (parent rect centred, 200 × 100)
  Vector2 offsetMin, offsetMax;
};

TEST_F(RectTransformTest, AnchorAndPivotArithmetic) {
  // The bottom strip traced: its anchors span 200 × 25 of the parent and the size adds nothing.
  // The pivot (0.5, 0) picks the point (0, -50) in that span, and the anchored 2 lifts it to (0,
  // -48). Stretch width works the same way: 200 - 10 = 190 wide, with its left pivot at -100 + 5 =
  // -95.
  const AnchorCase cases[] = {
      {"centre",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {10, 5},
       {40, 20},
       {-20, -10, 40, 20},
       {10, 5},
       {-10, -5},
       {30, 15}},
      {"bottom left corner",
       {0, 0},
       {0, 0},
       {0, 0},
       {10, 5},
       {40, 20},
       {0, 0, 40, 20},
       {-90, -45},
       {10, 5},
       {50, 25}},
      {"top right, pivot top right",
       {1, 1},
       {1, 1},
       {1, 1},
       {-10, -5},
       {40, 20},
       {-40, -20, 40, 20},
       {90, 45},
       {-50, -25},
       {-10, -5}},
      {"stretch with margins",
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {0, 0},
       {-20, -10},
       {-90, -45, 180, 90},
       {0, 0},
       {10, 5},
       {-10, -5}},
      {"stretch width, pivot left",
       {0, 0.5f},
       {1, 0.5f},
       {0, 0.5f},
       {5, 0},
       {-10, 30},
       {0, -15, 190, 30},
       {-95, 0},
       {5, -15},
       {-5, 15}},
      {"bottom strip",
       {0, 0},
       {1, 0.25f},
       {0.5f, 0},
       {0, 2},
       {0, 0},
       {-100, 0, 200, 25},
       {0, -48},
       {0, 2},
       {0, 2}},
  };
  // The centred pivot makes the children's local positions count from the middle of the parent, so
  // its edges are at ±100 and ±50.
  auto* parent = Rect("Parent", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* rt = Rect(c.name, &parent->transform(), c.anchorMin, c.anchorMax, c.pivot, c.anchored, c.size);
    ExpectRect(rt->Rect(), c.rect.x, c.rect.y, c.rect.width, c.rect.height);
    EXPECT_NEAR(rt->transform().LocalPosition().x, c.local.x, 1e-3f);
    EXPECT_NEAR(rt->transform().LocalPosition().y, c.local.y, 1e-3f);
    // The offsets are the distances from the lower anchor to the lower left corner and from the
    // upper anchor to the upper right one. For the centre case that is (10, 5) minus and plus half
    // of 40 × 20, giving (-10, -5) and (30, 15).
    EXPECT_EQ(rt->OffsetMin(), c.offsetMin);
    EXPECT_EQ(rt->OffsetMax(), c.offsetMax);
  }
}

TEST_F(RectTransformTest, OffsetsAndEdgeSettersKeepTheOtherSide) {
  auto* parent = Rect("Parent", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
  auto* rt = Rect("Child", &parent->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  // Moving one corner has to change both size and anchored position, or the opposite corner would
  // shift. The child shrinks to 190 × 80 and its pivot moves by (5, 10).
  rt->SetOffsetMin({10, 20});
  EXPECT_EQ(rt->OffsetMax(), Vector2::zero);
  ExpectRect(rt->Rect(), -95, -40, 190, 80);
  rt->SetOffsetMax({-30, 0});
  EXPECT_EQ(rt->OffsetMin(), (Vector2{10, 20}));
  // The margins of 10 on the left and 30 on the right leave 200 - 40 = 160.
  EXPECT_NEAR(rt->Rect().width, 160, 1e-3f);

  rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 50);
  EXPECT_NEAR(rt->Rect().width, 50, 1e-3f);
  // The anchors still span the parent's 200, so a width of 50 is stored as 50 - 200 = -150.
  EXPECT_NEAR(rt->SizeDelta().x, -150, 1e-3f);

  rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 10, 30);
  auto corners = rt->GetLocalCorners();
  // Corner 1 is the top left. The parent's top is at 50, so an inset of 10 puts this edge at 40.
  Vector3 top = rt->transform().LocalPosition() + corners[1];
  EXPECT_NEAR(top.y, 50 - 10, 1e-3f);
  EXPECT_NEAR(rt->Rect().height, 30, 1e-3f);
  rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 5, 20);
  EXPECT_NEAR(rt->transform().LocalPosition().x + rt->Rect().x, -100 + 5, 1e-3f);
}

TEST_F(RectTransformTest, ChildrenFollowTheirParentsSize) {
  auto* parent = Rect("Parent", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
  auto* corner = Rect("Corner", &parent->transform(), {1, 1}, {1, 1}, {1, 1}, {0, 0}, {10, 10});
  auto* fill = Rect("Fill", &parent->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  // The parent's upper right corner moves from (100, 50) to (200, 150). The anchored child goes
  // with it while its own anchored position stays zero, and the stretched one takes the full 400.
  parent->SetSizeDelta({400, 300});
  EXPECT_NEAR(corner->transform().LocalPosition().x, 200, 1e-3f);
  EXPECT_NEAR(corner->transform().LocalPosition().y, 150, 1e-3f);
  EXPECT_NEAR(fill->Rect().width, 400, 1e-3f);
  EXPECT_EQ(corner->AnchoredPosition(), Vector2::zero);
}

TEST_F(RectTransformTest, TransformMovesReadBackAsAnchoredPosition) {
  auto* rt = Rect("Child", nullptr, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 10});
  // The canvas is 1280 × 720 around its centre, so the bottom left anchor is at (-640, -360).
  EXPECT_NEAR(rt->transform().LocalPosition().x, -640, 1e-3f);
  rt->transform().SetLocalPosition({-600, -300, 0});
  // The anchored position is measured from the anchor: -600 + 640 = 40 and -300 + 360 = 60.
  EXPECT_EQ(rt->AnchoredPosition(), (Vector2{40, 60}));
  EXPECT_EQ(rt->transform().Position(), (Vector3{40, 60, 0}));  // world space is screen pixels
}

TEST_F(RectTransformTest, CopiesUnderAnotherParentKeepWhereTheyArePut) {
  auto* from = Rect("From", nullptr, {1, 1}, {1, 1}, {0.5f, 0.5f}, {-50, -40}, {300, 200});
  auto* to = Rect("To", nullptr, {0, 0}, {0, 0}, {0.5f, 0.5f}, {200, 150}, {100, 100});
  auto* icon = Rect("Icon", &from->transform(), {0, 1}, {0, 1}, {0.5f, 0.5f}, {30, -20}, {20, 20});
  // From is centred at (1230, 680), so its top left anchor is (1080, 780) and the icon sits at
  // (1110, 760).
  const Vector3 at = icon->transform().Position();
  const Vector3 elsewhere{400, 300, 0};
  // An inactive source is tried as well, because a copy must keep its place through activation
  // too.
  for (bool active : {true, false}) {
    SCOPED_TRACE(active ? "active source" : "inactive source");
    icon->gameObject().SetActive(active);
    GameObject* kept = Instantiate(icon->gameObject(), &to->transform(), true);
    kept->SetActive(true);
    EXPECT_EQ(kept->transform().Position(), at);
    // The top left corner of To is at (150, 200), so holding the world position means a new
    // anchored position of (960, 560).
    EXPECT_EQ(kept->GetComponent<RectTransform>()->AnchoredPosition(), (Vector2{at.x - 150, at.y - 200}));

    GameObject* local = Instantiate(icon->gameObject(), &to->transform(), false);
    local->SetActive(true);
    EXPECT_EQ(local->GetComponent<RectTransform>()->AnchoredPosition(), (Vector2{30, -20}));

    GameObject* moved = Instantiate(icon->gameObject(), &to->transform(), false);
    // The move comes before SetActive(true), which must not put the copy back at its anchored (30,
    // -20).
    moved->transform().SetPosition(elsewhere);
    moved->SetActive(true);
    EXPECT_EQ(moved->transform().Position(), elsewhere);
  }
}

TEST_F(RectTransformTest, MovedToAnotherParentKeepsItsWorldPositionOrItsAnchoredPosition) {
  auto* from = Rect("From", nullptr, {1, 1}, {1, 1}, {0.5f, 0.5f}, {-50, -40}, {300, 200});
  auto* to = Rect("To", nullptr, {0, 0}, {0, 0}, {0.5f, 0.5f}, {200, 150}, {100, 100});
  auto* a = Rect("A", &from->transform(), {0, 1}, {0, 1}, {0.5f, 0.5f}, {30, -20}, {20, 20});
  auto* b = Rect("B", &from->transform(), {0, 1}, {0, 1}, {0.5f, 0.5f}, {30, -20}, {20, 20});
  const Vector3 at = a->transform().Position();
  // The flag decides what is kept: true holds the world position and rewrites the anchored one,
  // false does the reverse.
  a->transform().SetParent(&to->transform(), true);
  b->transform().SetParent(&to->transform(), false);
  to->SetSizeDelta({120, 100});  // the new parent's layout changes: both follow from where they are
  // To widens by 20 around its centre, so its left edge goes from 150 to 140 and takes both
  // children 10 to the left.
  EXPECT_EQ(a->transform().Position(), (Vector3{at.x - 10, at.y, 0}));
  EXPECT_EQ(b->AnchoredPosition(), (Vector2{30, -20}));
  EXPECT_EQ(b->transform().Position(), (Vector3{140 + 30, 200 - 20, 0}));
}

TEST_F(RectTransformTest, WorldCornersWithMirroredScaleAndScreenPoints) {
  auto* rt = Rect("Bubble", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 0}, {50, 20});
  rt->transform().SetLocalScale({-1, 1, 1});
  auto w = rt->GetWorldCorners();
  EXPECT_NEAR(w[0].x, 740, 1e-3f);  // bottom left corner is mirrored to the left of the pivot
  // The pivot is the bottom left corner at (740, 360). With x mirrored the 50 pixel width runs
  // left to 690, so the "top right" corner is the leftmost.
  EXPECT_NEAR(w[2].x, 690, 1e-3f);
  EXPECT_NEAR(w[2].y, 380, 1e-3f);
  Vector2 local;
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, {730, 365}, local));
  // The point is 10 pixels left of the pivot, which the mirrored axis turns into +10.
  EXPECT_NEAR(local.x, 10, 1e-3f);
  EXPECT_NEAR(local.y, 5, 1e-3f);
  EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*rt, {700, 370}));
  // This point would be inside the unmirrored rectangle at 740..790, so it shows that the scale is
  // taken into account.
  EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*rt, {750, 370}));
}

TEST_F(RectTransformTest, CanvasScalerMatchesWidthHeightOrBetween) {
  CanvasScaler scaler;
  scaler.SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
  scaler.SetReferenceResolution({800, 600});
  // 1600 / 800 = 2 by width and 900 / 600 = 1.5 by height. Halfway is their geometric mean, √3 ≈
  // 1.732, not the average 1.75. Expand takes the smaller ratio and Shrink the larger.
  struct Case {
    float match;
    CanvasScaler::ScreenMatchMode mode;
    float expected;
  } cases[] = {{0, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 2},
               {1, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 1.5f},
               {0.5f, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 1.7320508f},
               {0, CanvasScaler::ScreenMatchMode::Expand, 1.5f},
               {0, CanvasScaler::ScreenMatchMode::Shrink, 2}};
  for (auto& c : cases) {
    scaler.SetMatchWidthOrHeight(c.match);
    scaler.SetMatchMode(c.mode);
    EXPECT_NEAR(scaler.ComputeScale({1600, 900}), c.expected, 1e-4f);
  }
}

TEST_F(RectTransformTest, ScaledCanvasCoversTheScreenInReferenceUnits) {
  auto* scaler = canvas->gameObject().AddComponent<CanvasScaler>();
  scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
  // Half the screen on both axes, so either ratio gives 2 and the match setting has no say.
  scaler->SetReferenceResolution({640, 360});
  world.Frame();
  EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 2);
  auto* root = canvas->GetRectTransform();
  ExpectRect(root->Rect(), -320, -180, 640, 360);
  auto* box = Rect("TopRight", nullptr, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 50});
  auto w = box->GetWorldCorners();
  // The box is 100 × 50 canvas units, which at scale 2 covers 200 × 100 pixels back from the
  // screen's top right corner.
  EXPECT_NEAR(w[0].x, 1280 - 200, 1e-3f);
  EXPECT_NEAR(w[0].y, 720 - 100, 1e-3f);
}

}  // namespace
