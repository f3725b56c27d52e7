/*
 * Covers colors, rectangles, bounding boxes, rays and planes, mostly through small tables of input
 * and expected result. Much of it settles boundary questions: which edges count as inside, whether
 * touching counts as meeting, and what an output argument holds after a failure. Rectangles and
 * bounding boxes answer the first two differently, so one cannot stand in for the other. The box
 * test grows a single object step by step, so its later checks depend on the earlier ones.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/base/Bounds.h"
#include "engine/base/Color.h"
#include "engine/base/Ray.h"
#include "engine/base/Rect.h"
#include "tests/engine/base/math_test_helpers.h"

namespace engine {
namespace {

using engine::testing::Near;

// Alpha defaults to fully opaque in both color types, and these checks also require construction
// to work at compile time.
static_assert(Color{1, 0, 0}.a == 1.0f);
static_assert(Color32{1, 2, 3}.a == 255);

TEST(ColorTest, ArithmeticAndBytes) {
  EXPECT_EQ(Color::Lerp(Color::black, Color::white, 0.5f), Color::gray);
  EXPECT_EQ(Color::Lerp(Color::black, Color::white, 3), Color::white);
  // Multiplication works per component, alpha included: 1 * 0.5 gives the red value and 1 * 1 the
  // alpha.
  EXPECT_EQ(Color::red * Color::gray, (Color{0.5f, 0, 0, 1}));
  EXPECT_EQ(Color::clear.a, 0);
  EXPECT_EQ(Color::grey, Color::gray);

  // 0.5 * 255 = 127.5 rounds to even 128; out-of-range components clamp.
  EXPECT_EQ((Color{1, 0.5f, -0.2f, 2}).ToColor32(), (Color32{255, 128, 0, 255}));
  EXPECT_EQ((Color32{255, 0, 51, 0}).ToColor(), (Color{1, 0, 0.2f, 0}));
  // Every byte value must survive the trip through float, so converting back has to round to
  // nearest. Truncating could lose one whenever the product falls just short of a whole number.
  for (int i = 0; i < 256; ++i) {
    const auto b = static_cast<std::uint8_t>(i);
    ASSERT_EQ((Color32{b, b, b, b}).ToColor().ToColor32(), (Color32{b, b, b, b})) << i;
  }
  EXPECT_EQ(Color::red.ToString(), "RGBA(1.000, 0.000, 0.000, 1.000)");
}

TEST(ColorTest, HtmlStrings) {
  // Accepted text is a hash sign and six or eight hex digits in either case. Six digits imply
  // alpha 1, and hex 80 is 128, hence 128 / 255.
  const struct {
    const char* text;
    Color expected;
  } valid[] = {{"#FF8000", {1, 128 / 255.0f, 0, 1}},
               {"#ff800080", {1, 128 / 255.0f, 0, 128 / 255.0f}},
               {"#00000000", Color::clear},
               {"#FfFfFf", Color::white}};
  for (const auto& c : valid) {
    // Starting from a color that none of the cases produce shows that the parser really wrote the
    // result.
    Color color = Color::magenta;
    EXPECT_TRUE(ColorUtility::ParseHtmlString(c.text, color)) << c.text;
    EXPECT_EQ(color, c.expected) << c.text;
  }
  // These fail on a missing hash sign, a wrong digit count, a character that is not a hex digit,
  // or a trailing space.
  for (const char* text : {"", "#", "FF8000", "#FF800", "#FF80001", "#GG0000", "#FF8000 ", "#FF80-0"}) {
    Color color = Color::magenta;
    EXPECT_FALSE(ColorUtility::ParseHtmlString(text, color)) << '"' << text << '"';
    EXPECT_EQ(color, Color::magenta) << "left untouched on failure";
  }
  // The RGB form drops alpha, and 0.5 becomes byte 128, written as 80.
  EXPECT_EQ(ColorUtility::ToHtmlStringRGB({1, 0.5f, 0, 0.25f}), "FF8000");
  EXPECT_EQ(ColorUtility::ToHtmlStringRGBA({1, 0.5f, 0, 0}), "FF800000");
  Color back;
  ASSERT_TRUE(ColorUtility::ParseHtmlString("#" + ColorUtility::ToHtmlStringRGBA(Color::yellow), back));
  // The text holds eight bits per component, so the comparison is made at that precision.
  EXPECT_EQ(back.ToColor32(), Color::yellow.ToColor32());
}

TEST(RectTest, EdgesContainsOverlaps) {
  const Rect r{1, 2, 3, 4};
  EXPECT_EQ(r.XMax(), 4);
  EXPECT_EQ(r.YMax(), 6);
  EXPECT_EQ(r.Center(), (Vector2{2.5f, 4}));
  EXPECT_EQ(r.Size(), (Vector2{3, 4}));
  // The constructor takes a corner and a size, whereas this takes two corners: 1 + 3 = 4 and 2 + 4
  // = 6.
  EXPECT_EQ(Rect::MinMaxRect(1, 2, 4, 6), r);

  const struct {
    Vector2 point;
    bool inside;
  } points[] = {{{1, 2}, true}, {{3.9f, 5.9f}, true}, {{4, 6}, false}, {{4, 3}, false}, {{0.9f, 3}, false}};
  // The minimum edges are inside and the maximum edges are outside, so rectangles placed side by
  // side never both claim a point.
  for (const auto& c : points) EXPECT_EQ(r.Contains(c.point), c.inside) << c.point.ToString();

  const struct {
    Rect other;
    bool overlaps;
  } others[] = {{{2, 3, 1, 1}, true},
                {{-1, -1, 10, 10}, true},
                {{3, 5, 5, 5}, true},
                {{4, 2, 1, 1}, false} /* touching */,
                {{10, 10, 1, 1}, false}};
  for (const auto& c : others) {
    EXPECT_EQ(r.Overlaps(c.other), c.overlaps) << c.other.x << "," << c.other.y;
    // Overlap must not depend on which rectangle asks.
    EXPECT_EQ(c.other.Overlaps(r), c.overlaps);
  }
}

TEST(BoundsTest, ContainsEncapsulatesAndMeasures) {
  // The second argument is the half size, so the full size is twice that.
  Bounds b{{0, 0, 0}, {1, 2, 3}};
  EXPECT_EQ(b.Size(), (Vector3{2, 4, 6}));
  EXPECT_EQ(b.Min(), (Vector3{-1, -2, -3}));
  EXPECT_TRUE(b.Contains({1, 2, 3})) << "faces are inside";
  EXPECT_FALSE(b.Contains({1.01f, 0, 0}));

  const struct {
    Vector3 point, closest;
    float sqrDistance;
  } points[] = {{{5, 0, 0}, {1, 0, 0}, 16}, {{0.5f, 1, -2}, {0.5f, 1, -2}, 0}, {{4, 6, 0}, {1, 2, 0}, 25}};
  // The closest point clamps each axis separately. From (4, 6, 0) it is (1, 2, 0), leaving offsets
  // 3 and 4 and a squared distance of 25. A point already inside is its own closest point.
  for (const auto& c : points) {
    EXPECT_EQ(b.ClosestPoint(c.point), c.closest);
    EXPECT_FLOAT_EQ(b.SqrDistance(c.point), c.sqrDistance);
  }

  const struct {
    Bounds other;
    bool intersects;
  } others[] = {{{{2, 0, 0}, {1, 1, 1}}, true} /* touching */,
                {{{0, 0, 0}, {0.1f, 0.1f, 0.1f}}, true},
                {{{0, 5.5f, 0}, {1, 1, 1}}, false}};
  // Boxes that share just a face do intersect. The first one spans x from 1 to 3 and meets this
  // box at x = 1.
  for (const auto& c : others) EXPECT_EQ(b.Intersects(c.other), c.intersects) << c.other.center.ToString();

  b.Encapsulate(Vector3{5, 0, 0});
  // Growing keeps the old minimum, so x now runs from -1 to 5, which gives center 2 and half size
  // 3.
  EXPECT_EQ(b.center, (Vector3{2, 0, 0}));
  EXPECT_EQ(b.extents, (Vector3{3, 2, 3}));
  b.Encapsulate(Bounds{{0, 10, 0}, {1, 1, 1}});
  EXPECT_EQ(b.Min(), (Vector3{-1, -2, -3}));
  EXPECT_EQ(b.Max(), (Vector3{5, 11, 3}));
}

TEST(RayTest, RaysAndPlanes) {
  const Ray ray({1, 2, 3}, {0, 0, 5});
  EXPECT_EQ(ray.direction, Vector3::forward);
  // The direction was normalized from length 5, so the parameter is a true distance: z = 3 + 2.
  EXPECT_EQ(ray.GetPoint(2), (Vector3{1, 2, 5}));

  const Plane ground(Vector3::up * 3.0f, Vector3{0, 2, 0});
  EXPECT_EQ(ground.normal, Vector3::up);
  // The stored distance is minus the dot product of the unit normal and the point, so a plane at
  // height 2 holds -2. Adding it to a point's height gives the signed distance.
  EXPECT_FLOAT_EQ(ground.distance, -2);
  EXPECT_FLOAT_EQ(ground.GetDistanceToPoint({7, 5, -1}), 3);
  EXPECT_TRUE(ground.GetSide({0, 2.5f, 0}));
  EXPECT_FALSE(ground.GetSide({0, 1, 0}));
  // Only the normal is rescaled here and the given distance is kept: 1 + 1 = 2.
  EXPECT_FLOAT_EQ(Plane(Vector3{0, 0, 2}, 1).GetDistanceToPoint({0, 0, 1}), 2);

  // A plane behind the ray is a miss but still reports its negative distance, and a parallel ray
  // reports 0. The last ray climbs 4 units at 45 degrees, so it travels 4 * sqrt(2), and hitting
  // from below counts.
  const struct {
    Ray ray;
    bool hit;
    float enter;
  } casts[] = {{Ray({0, 5, 0}, Vector3::down), true, 3},
               {Ray({0, 5, 0}, Vector3::up), false, -3},
               {Ray({0, 5, 0}, Vector3::right), false, 0},
               {Ray({0, -2, 0}, {0, 1, 1}), true, 4 * std::sqrt(2.0f)}};
  for (const auto& c : casts) {
    // This starting value matches no expected result, so it shows that the distance is written on
    // misses as well.
    float enter = -100;
    EXPECT_EQ(ground.Raycast(c.ray, enter), c.hit) << c.ray.direction.ToString();
    EXPECT_NEAR(enter, c.enter, 1e-4f);
  }
}

}  // namespace
}  // namespace engine
