/*
 * Checks what the 2D canvas records for drawing, without putting anything on screen. Draw calls
 * append clipped vertices, four to a quad, and group them into batches by texture; the tests read
 * both lists back. Batches point at textures without owning them, so Retain keeps an owner alive
 * for as long as the recorded content needs it. The canvas is one shared object, so the fixture
 * clears it around each of its tests. The sprite test covers the matching ownership rule for
 * sprites, and loading one from an asset.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/render/Canvas2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Resources.h"

using namespace engine;

namespace {

// Clearing before a test drops what other code left in the shared canvas; clearing after it drops
// batches that still point at the test's local textures.
class CanvasQuad : public ::testing::Test {
 protected:
  void SetUp() override { canvas.Clear(); }
  void TearDown() override { canvas.Clear(); }
  rendertest::HeadlessWorld w;
  Canvas2D& canvas = Canvas2D::Get();
};

// A corner as the tables write it. Gray fills the three colour channels, so a cut edge shows
// whether colours are interpolated along with the uvs.
struct Point {
  Vector2 position;
  Vector2 uv;
  float gray = 1;  // colour channels, alpha 1
};

// The polygon a run of fan pieces covers: every piece starts at the same point, and each continues
// from the previous one's last point.
std::vector<Vertex2D> Outline(const std::vector<Vertex2D>& v) {
  std::vector<Vertex2D> out;
  // An empty vertex list skips the loop and gives an empty outline, which is what the fully
  // clipped cases expect.
  for (size_t q = 0; q + 3 < v.size(); q += 4) {
    if (q == 0) {
      out.assign(v.begin(), v.begin() + 4);
    } else {
      // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and this
      // function returns a vector.
      EXPECT_TRUE(v[q].position == v[0].position) << "a fan shares its first point";
      EXPECT_TRUE(v[q + 1].position == out.back().position) << "pieces continue one another";
      // The first two points of a later piece are already in the outline, so only its last two are
      // new.
      out.push_back(v[q + 2]);
      out.push_back(v[q + 3]);
    }
  }
  // A quad that stands for a triangle repeats a point, and the repeats have to go before counting.
  // A five-cornered polygon in two pieces gives 4 + 2 = 6 points here, one of them doubled. Only
  // neighbours are compared, so a last point equal to the first would stay and fail the size
  // check.
  auto same = [](const Vertex2D& a, const Vertex2D& b) { return a.position == b.position; };
  out.erase(std::unique(out.begin(), out.end(), same), out.end());
  return out;
}

// Whether `actual` is `expected` started at some point (same order, same values).
void ExpectSameCycle(const std::vector<Vertex2D>& actual, const std::vector<Point>& expected) {
  // A failed ASSERT leaves only this function; the caller's loop goes on with its next case.
  ASSERT_EQ(actual.size(), expected.size());
  if (expected.empty()) return;
  // The start is found by exact comparison while the values below may be slightly off, so an
  // expected list must begin with a point whose coordinates come out exact.
  size_t start = 0;
  while (start < actual.size() && !(actual[start].position == expected[0].position)) ++start;
  ASSERT_LT(start, actual.size()) << "first expected point missing";
  for (size_t i = 0; i < expected.size(); ++i) {
    const Vertex2D& a = actual[(start + i) % actual.size()];
    const Point& e = expected[i];
    SCOPED_TRACE(i);
    EXPECT_NEAR(a.position.x, e.position.x, 1e-3f);
    EXPECT_NEAR(a.position.y, e.position.y, 1e-3f);
    EXPECT_NEAR(a.uv.x, e.uv.x, 1e-4f);
    EXPECT_NEAR(a.uv.y, e.uv.y, 1e-4f);
    // Red stands in for the three colour channels, which the tables set to the same gray.
    EXPECT_NEAR(a.color.r, e.gray, 1e-4f);
    EXPECT_NEAR(a.color.a, 1, 1e-4f);
  }
}

// One quad and what should be left of it. A count of 0 pieces means that nothing may be recorded.
struct ClipCase {
  const char* name;
  Point corners[4];  // bottom left, top left, top right, bottom right
  std::vector<Point> expected;
  int pieces;
};

// Axis-aligned quads as a rectangle draw would give them, uv (0, 0) at the bottom left.
ClipCase Box(const char* name, float x0, float y0, float x1, float y1, std::vector<Point> expected,
             int pieces) {
  // y grows downwards, so the larger y1 is the bottom edge and gets v = 0.
  return {name,
          {{{x0, y1}, {0, 0}}, {{x0, y0}, {0, 1}}, {{x1, y0}, {1, 1}}, {{x1, y1}, {1, 0}}},
          std::move(expected),
          pieces};
}

// A cut point takes its uv and colour from its place along the edge. In the rotated case the edge
// from (15, 80) to (-5, 60) meets x = 10 after 5 of 20 units, a quarter of the way: y is 75, v is
// 0.25 and gray falls from 1 to 0.75. The winding must survive too, since the outlines are
// compared in order.
TEST_F(CanvasQuad, ClipsAgainstTheClipRectangleMovingUvsAndColours) {
  // The clip is x 10..110, y 10..110.
  const ClipCase cases[] = {
      Box("inside", 20, 20, 40, 40,
          {{{20, 40}, {0, 0}}, {{20, 20}, {0, 1}}, {{40, 20}, {1, 1}}, {{40, 40}, {1, 0}}}, 1),
      Box("over the left edge", 0, 20, 20, 40,
          {{{10, 20}, {0.5f, 1}}, {{20, 20}, {1, 1}}, {{20, 40}, {1, 0}}, {{10, 40}, {0.5f, 0}}}, 1),
      Box("over the right edge", 100, 20, 120, 40,
          {{{100, 40}, {0, 0}}, {{100, 20}, {0, 1}}, {{110, 20}, {0.5f, 1}}, {{110, 40}, {0.5f, 0}}}, 1),
      Box("over the top edge", 20, 0, 40, 20,
          {{{20, 20}, {0, 0}}, {{20, 10}, {0, 0.5f}}, {{40, 10}, {1, 0.5f}}, {{40, 20}, {1, 0}}}, 1),
      Box("over the bottom edge", 20, 100, 40, 120,
          {{{20, 110}, {0, 0.5f}}, {{20, 100}, {0, 1}}, {{40, 100}, {1, 1}}, {{40, 110}, {1, 0.5f}}}, 1),
      Box("fully outside", 200, 20, 220, 40, {}, 0),
      Box("over the whole clip", 0, 0, 120, 120,
          {{{10, 110}, {1 / 12.0f, 1 / 12.0f}},
           {{10, 10}, {1 / 12.0f, 11 / 12.0f}},
           {{110, 10}, {11 / 12.0f, 11 / 12.0f}},
           {{110, 110}, {11 / 12.0f, 1 / 12.0f}}},
          1),
      // A square turned 45° whose left corner (black) sticks out: five points, two pieces.
      {"rotated, over the left edge",
       {{{15, 80}, {0, 0}}, {{-5, 60}, {0, 1}, 0}, {{15, 40}, {1, 1}}, {{35, 60}, {1, 0}}},
       {{{15, 80}, {0, 0}},
        {{10, 75}, {0, 0.25f}, 0.75f},
        {{10, 45}, {0.75f, 1}, 0.75f},
        {{15, 40}, {1, 1}},
        {{35, 60}, {1, 0}}},
       2},
      // The same turned square around the clip's top left corner: a quarter is left.
      {"rotated, over a corner",
       {{{10, 20}, {0, 0}}, {{0, 10}, {0, 1}}, {{10, 0}, {1, 1}}, {{20, 10}, {1, 0}}},
       {{{10, 20}, {0, 0}}, {{10, 10}, {0.5f, 0.5f}}, {{20, 10}, {1, 0}}},
       1},
      // Mirrored (the other winding) and inside: kept as given.
      {"mirrored",
       {{{40, 40}, {0, 0}}, {{40, 20}, {0, 1}}, {{20, 20}, {1, 1}}, {{20, 40}, {1, 0}}},
       {{{40, 40}, {0, 0}}, {{40, 20}, {0, 1}}, {{20, 20}, {1, 1}}, {{20, 40}, {1, 0}}},
       1},
      // A triangle passed as a quad (last corner repeated), cut by the bottom edge.
      {"triangle",
       {{{20, 120}, {0, 0}}, {{20, 100}, {0, 1}}, {{40, 100}, {1, 1}}, {{40, 100}, {1, 1}}},
       {{{20, 110}, {0, 0.5f}}, {{20, 100}, {0, 1}}, {{40, 100}, {1, 1}}, {{30, 110}, {0.5f, 0.5f}}},
       1},
      {"degenerate", {{{20, 20}, {0, 0}}, {{30, 30}, {0, 1}}, {{40, 40}, {1, 1}}, {{20, 20}, {1, 0}}}, {}, 0},
      {"not a number",
       {{{std::numeric_limits<float>::quiet_NaN(), 20}, {0, 0}},
        {{20, 20}, {0, 1}},
        {{40, 20}, {1, 1}},
        {{40, 40}, {1, 0}}},
       {},
       0},
  };
  Texture texture(4, 4);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    canvas.Clear();
    // Position and size, not two corners: 10 + 100 gives the right and bottom limits of 110.
    canvas.PushClip({10, 10, 100, 100});
    Vertex2D corners[4];
    for (int i = 0; i < 4; ++i)
      corners[i] = {c.corners[i].position,
                    c.corners[i].uv,
                    {c.corners[i].gray, c.corners[i].gray, c.corners[i].gray, 1}};
    canvas.DrawQuad(corners, &texture);
    canvas.PopClip();
    EXPECT_EQ(canvas.QuadCount(), c.pieces);
    ExpectSameCycle(Outline(canvas.Vertices()), c.expected);
    // This looks at the raw vertices, including the repeated ones that Outline removes. The slack
    // allows for rounding where an edge is cut.
    for (const auto& v : canvas.Vertices()) {
      EXPECT_GE(v.position.x, 10 - 1e-4f);
      EXPECT_LE(v.position.x, 110 + 1e-4f);
      EXPECT_GE(v.position.y, 10 - 1e-4f);
      EXPECT_LE(v.position.y, 110 + 1e-4f);
    }
    // Pieces of one quad stay in one batch, so five points in two pieces make 8 vertices.
    if (c.pieces > 0) {
      ASSERT_EQ(canvas.Batches().size(), 1u);
      EXPECT_EQ(canvas.Batches()[0].texture, &texture);
      EXPECT_EQ(canvas.Batches()[0].vertexCount, 4u * c.pieces);
    }
  }
}

TEST_F(CanvasQuad, SharesBatchesWithRectanglesInCallOrder) {
  Texture icons(8, 8);
  const Vertex2D plain[4] = {{{0, 10}, {0, 0}, Color::red},
                             {{5, 0}, {0, 1}, Color::red},
                             {{15, 5}, {1, 1}, Color::red},
                             {{10, 15}, {1, 0}, Color::red}};
  // The same shape with alpha 0: it must add neither vertices nor a batch.
  const Vertex2D hidden[4] = {{{0, 10}, {0, 0}, Color::clear},
                              {{5, 0}, {0, 1}, Color::clear},
                              {{15, 5}, {1, 1}, Color::clear},
                              {{10, 15}, {1, 0}, Color::clear}};
  canvas.FillRect({0, 0, 10, 10}, Color::black);
  canvas.DrawQuad(plain, nullptr);  // plain colour: the white texture, as FillRect
  canvas.DrawQuad(hidden, nullptr);
  canvas.DrawQuad(plain, &icons);
  // Same texture as the first batch, but it can't join it: the icon quad in between has to be
  // drawn first, or overlaps would come out wrong.
  canvas.FillRect({0, 0, 10, 10}, Color::black);
  ASSERT_EQ(canvas.Batches().size(), 3u);
  EXPECT_EQ(canvas.Batches()[0].texture, Texture::White());
  // Four vertices from FillRect and four from the plain quad; the invisible quad would have made
  // it 12.
  EXPECT_EQ(canvas.Batches()[0].vertexCount, 8u);
  EXPECT_EQ(canvas.Batches()[1].texture, &icons);
  EXPECT_EQ(canvas.Batches()[1].firstVertex, 8u);
  EXPECT_EQ(canvas.Batches()[2].texture, Texture::White());
  EXPECT_TRUE(canvas.Vertices()[4].position == (Vector2{0, 10}));
  EXPECT_EQ(canvas.Vertices()[4].color, Color::red);
}

TEST_F(CanvasQuad, KeepsRetainedOwnersUntilTheOverlayIsCleared) {
  auto texture = std::make_shared<Texture>(2, 2);
  std::weak_ptr<Texture> watch = texture;
  canvas.DrawTexture({0, 0, 10, 10}, texture.get());
  // The move leaves the test without a share, so the weak pointer now tells whether the canvas
  // still holds one.
  canvas.Retain(std::move(texture));
  EXPECT_FALSE(watch.expired());
  canvas.Clear();
  EXPECT_TRUE(watch.expired());

  // Undrawn frames are dropped with what they kept.
  texture = std::make_shared<Texture>(2, 2);
  watch = texture;
  canvas.Retain(std::move(texture));
  // The frame ends with nothing having drawn the canvas. Once the next frame has recorded
  // something, the old owner must be gone, or undrawn content would pile up.
  w.world->Frame();
  canvas.FillRect({0, 0, 10, 10}, Color::red);
  EXPECT_TRUE(watch.expired());
}

TEST(Sprite, RunTimeSpritesShareTheirTextureAndAssetsReadTheBorder) {
  auto texture = std::make_shared<Texture>(64, 32);
  std::weak_ptr<Texture> watch = texture;
  // The right half of a 64 x 32 texture: u starts at 32/64 = 0.5 and spans 0.5. At 50 pixels per
  // unit, 32 pixels are 0.64 units.
  std::shared_ptr<Sprite> sprite = Sprite::Create(texture, {32, 0, 32, 32}, {0.5f, 0}, 50);
  texture.reset();
  ASSERT_FALSE(watch.expired()) << "the sprite owns a share";
  EXPECT_EQ(sprite->GetTexture(), watch.lock().get());
  EXPECT_TRUE(sprite->UvRect() == (Rect{0.5f, 0, 0.5f, 1}));
  EXPECT_TRUE(sprite->Pivot() == (Vector2{0.5f, 0}));
  EXPECT_TRUE(sprite->WorldSize() == (Vector2{0.64f, 0.64f}));
  Texture other(4, 4);
  // A raw pointer carries no ownership, so passing the current texture must not drop the share
  // that keeps it alive.
  sprite->SetTexture(watch.lock().get());
  EXPECT_FALSE(watch.expired()) << "setting the same texture keeps it";
  sprite->SetTexture(&other);
  EXPECT_TRUE(watch.expired());
  // An empty rectangle means the whole texture. This sprite only borrows it, so the texture has to
  // outlive the sprite.
  auto borrowed = Sprite::Create(&other, {}, {0.5f, 0.5f});
  EXPECT_TRUE(borrowed->TextureRect() == (Rect{0, 0, 4, 4}));
  EXPECT_FLOAT_EQ(borrowed->PixelsPerUnit(), 100);

  rendertest::TempFolder folder;
  std::filesystem::create_directories(folder / "Sprites");
  std::ofstream(folder / "Sprites/Panel.asset")
      << R"({"type": "Sprite", "rect": [0, 0, 48, 48], "border": [4, 6, 8, 10]})";
  rendertest::HeadlessWorld w(folder.Path());
  auto* panel = w.world->Assets().Load<Sprite>("Sprites/Panel");
  // The asset names no texture and still loads.
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->Border() == (Vector4{4, 6, 8, 10}));
  EXPECT_TRUE(Sprite().Border() == Vector4{});
}

}  // namespace
