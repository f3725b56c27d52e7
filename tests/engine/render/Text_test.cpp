#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/render/Canvas2D.h"
#include "engine/render/Font.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

const Font& DefaultFont() {
  Font* f = Font::Default();
  if (!f) throw std::runtime_error("no default font");
  return *f;
}

TEST(Font, DecodesUtf8AndReplacesBadBytes) {
  struct Case {
    std::string text;
    std::u32string expected;
  };
  const Case cases[] = {
      {"abc", U"abc"},
      {"h\xC3\xA9", U"hé"},
      {"\xD0\x96\xE2\x82\xAC\xF0\x9F\x99\x82", U"Ж€🙂"},
      {"a\xFF"
       "b",
       U"a\uFFFDb"},
      {"\xC3", U"\uFFFD"},                      // cut short
      {"\xC0\xAF", U"\uFFFD\uFFFD"},            // overlong
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // a surrogate
  };
  for (const auto& c : cases) EXPECT_EQ(Font::DecodeUtf8(c.text), c.expected) << c.text;
}

TEST(Font, MetricsComeFromTheFontFile) {
  const Font& font = DefaultFont();
  EXPECT_GT(font.Ascent(20), 0);
  EXPECT_LT(font.Descent(20), 0);
  EXPECT_NEAR(font.LineHeight(40), 2 * font.LineHeight(20), 1e-3f);
  EXPECT_TRUE(font.HasGlyph(U'Ж'));
  EXPECT_FALSE(font.HasGlyph(0x10FFFD));

  EXPECT_EQ(font.MeasureText("", 20).x, 0);
  Vector2 one = font.MeasureText("Hello", 20);
  EXPECT_GT(one.x, 30);
  EXPECT_LT(one.x, 80);
  EXPECT_FLOAT_EQ(one.y, font.LineHeight(20));
  EXPECT_NEAR(font.MeasureText("Hello", 40).x, 2 * one.x, 1e-3f);
  Vector2 two = font.MeasureText("Hello\nHello, world", 20);
  EXPECT_GT(two.x, one.x);
  EXPECT_FLOAT_EQ(two.y, 2 * font.LineHeight(20));
  EXPECT_LT(font.MeasureText("iiii", 20).x, font.MeasureText("WWWW", 20).x);
}

TEST(Font, LayoutPlacesVisibleGlyphsAndAligns) {
  const Font& font = DefaultFont();
  std::vector<GlyphQuad> quads;
  auto collect = [&](const GlyphQuad& q) { quads.push_back(q); };
  font.Layout("A B\nЖ", 32, {10, 20}, 0, 0, collect);
  ASSERT_EQ(quads.size(), 3u) << "spaces and line breaks draw nothing";
  EXPECT_GE(quads[0].x0, 9);
  EXPECT_GT(quads[0].y0, 20);
  EXPECT_LT(quads[0].y1, 20 + font.LineHeight(32));
  EXPECT_GT(quads[1].x0, quads[0].x1);
  EXPECT_GT(quads[2].y0, quads[0].y1 - 1) << "second line below";
  for (const auto& q : quads) {
    EXPECT_LT(q.u0, q.u1);
    EXPECT_LT(q.v0, q.v1);
  }
  Texture* atlas = font.AtlasTexture(32);
  ASSERT_NE(atlas, nullptr);
  EXPECT_EQ(atlas->Format(), TextureFormat::Alpha8);
  int inked = 0;
  for (uint8_t a : atlas->AlphaBytes()) inked += a > 128;
  EXPECT_GT(inked, 50);

  // Centre and right alignment inside a 400 px box.
  float width = font.MeasureText("Hi", 32).x;
  for (int h : {1, 2}) {
    quads.clear();
    font.Layout("Hi", 32, {0, 0}, 400, h, collect);
    ASSERT_FALSE(quads.empty());
    float expectedLeft = (400 - width) * (h == 1 ? 0.5f : 1.0f);
    EXPECT_NEAR(quads[0].x0, expectedLeft, 4) << h;
  }
}

class Canvas : public ::testing::Test {
 protected:
  void SetUp() override { Canvas2D::Get().Clear(); }
  void TearDown() override { Canvas2D::Get().Clear(); }
  rendertest::HeadlessWorld w;
  Canvas2D& canvas = Canvas2D::Get();
};

TEST_F(Canvas, ClipsQuadsAndTheirUvs) {
  Texture texture(4, 4);
  canvas.PushClip({0, 0, 50, 50});
  canvas.PushClip({25, 0, 100, 100});  // nested: 25..50
  EXPECT_TRUE(canvas.CurrentClip() == (Rect{25, 0, 25, 50}));
  canvas.DrawTexture({0, 0, 100, 100}, &texture);
  canvas.FillRect({60, 60, 10, 10}, Color::red);  // outside: dropped
  canvas.PopClip();
  canvas.PopClip();
  canvas.PopClip();  // extra pops are harmless
  ASSERT_EQ(canvas.QuadCount(), 1);
  const auto& v = canvas.Vertices();
  EXPECT_FLOAT_EQ(v[0].position.x, 25);
  EXPECT_FLOAT_EQ(v[2].position.x, 50);
  EXPECT_FLOAT_EQ(v[2].position.y, 50);
  EXPECT_FLOAT_EQ(v[0].uv.x, 0.25f);
  EXPECT_FLOAT_EQ(v[2].uv.x, 0.5f);
  EXPECT_FLOAT_EQ(v[0].uv.y, 1.0f) << "the rect's top shows the texture's top";
  EXPECT_FLOAT_EQ(v[2].uv.y, 0.5f);
  EXPECT_TRUE(canvas.CurrentClip() == (Rect{0, 0, 1280, 720}));
}

TEST_F(Canvas, BatchesBreakOnlyWhenTheTextureChanges) {
  Texture icons(64, 32);
  Sprite left(&icons, {0, 0, 32, 32}), right(&icons, {32, 0, 32, 32});
  canvas.FillRect({0, 0, 10, 10}, Color::black);
  canvas.FillRect({20, 0, 10, 10}, Color::white);
  canvas.DrawSprite({0, 20, 32, 32}, left);
  canvas.DrawSprite({40, 20, 32, 32}, right);
  canvas.DrawText({0, 60, 300, 40}, "Score", 24, Color::yellow, TextAnchor::MiddleCenter);
  canvas.FillRect({0, 0, 0, 10}, Color::black);   // empty: dropped
  canvas.FillRect({0, 0, 10, 10}, Color::clear);  // invisible: dropped
  const auto& b = canvas.Batches();
  ASSERT_EQ(b.size(), 3u);
  EXPECT_EQ(b[0].vertexCount, 8u);
  EXPECT_EQ(b[1].texture, &icons);
  EXPECT_EQ(b[1].vertexCount, 8u);
  EXPECT_EQ(b[2].vertexCount, 5u * 4);
  EXPECT_FLOAT_EQ(canvas.Vertices()[8 + 4].uv.x, 0.5f) << "the right sprite starts half way";
  // Middle-centre text sits around the box's centre.
  float x0 = 1e9f, x1 = -1e9f;
  for (uint32_t i = b[2].firstVertex; i < b[2].firstVertex + b[2].vertexCount; ++i) {
    x0 = std::min(x0, canvas.Vertices()[i].position.x);
    x1 = std::max(x1, canvas.Vertices()[i].position.x);
  }
  EXPECT_NEAR((x0 + x1) / 2, 150, 3);
}

TEST_F(Canvas, DrawsOfAnEarlierFrameAreDropped) {
  canvas.FillRect({0, 0, 10, 10}, Color::red);
  EXPECT_EQ(canvas.QuadCount(), 1);
  w.world->Frame();
  canvas.FillRect({0, 0, 10, 10}, Color::red);
  EXPECT_EQ(canvas.QuadCount(), 1);
  EXPECT_TRUE(Canvas2D::FromScreenPoint({5, 700}) == (Vector2{5, 20}));
  EXPECT_TRUE(Canvas2D::ToScreenPoint({5, 20}) == (Vector2{5, 700}));
}

}  // namespace
