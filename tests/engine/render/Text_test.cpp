#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "RenderTestSupport.h"
#include "engine/render/Canvas2D.h"
#include "engine/render/Font.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextShaping.h"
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

std::unique_ptr<Font> LoadShippedFont(const std::string& file) {
  auto font = std::make_unique<Font>();
  std::string error;
  std::string name = std::filesystem::path(file).stem().string();
  if (!font->LoadFromFile(std::filesystem::path(VARDOSK_SOURCE_DIR) / "assets/Fonts" / file, error))
    throw std::runtime_error(name + ": " + error);
  font->SetName(name);
  return font;
}

// Counts the glyph quads of `text` whose atlas area holds ink (a glyph the fonts lack would still
// draw: the main font's empty-box shape, so ink alone proves nothing; HasGlyph says which).
int InkedQuads(const Font& font, std::string_view text, float size) {
  std::vector<GlyphQuad> quads;
  font.Layout(text, size, {0, 0}, 0, 0, [&](const GlyphQuad& q) { quads.push_back(q); });
  const Texture* atlas = font.AtlasTexture(size);
  const int side = atlas->Width();
  int inked = 0;
  for (const auto& q : quads) {
    int ink = 0;
    for (int y = static_cast<int>(q.v0 * side); y < static_cast<int>(q.v1 * side); ++y)
      for (int x = static_cast<int>(q.u0 * side); x < static_cast<int>(q.u1 * side); ++x)
        ink += atlas->AlphaBytes()[static_cast<size_t>(y) * side + x] > 128;
    inked += ink > 3;
  }
  return inked;
}

TEST(Font, FallbackDrawsNamesInOtherScripts) {
  auto main = LoadShippedFont("DejaVuSans.ttf");
  auto fallback = LoadShippedFont(std::string(Font::kFallbackName) + ".ttc");
  struct Case {
    const char* script;
    std::string name;
    bool mainAlone;  // the main font covers it without help
  };
  const Case cases[] = {
      {"Chinese", "王小明", false},    {"Japanese", "さくら・タナカ田中", false},
      {"Korean", "김민준", false},     {"Cyrillic", "Дмитрий", true},
      {"Arabic", "محمد", true},        {"Greek", "Νίκος", true},
      {"Latin", "Zoë Ångström", true},
  };
  for (const auto& c : cases) {
    std::u32string cps = Font::DecodeUtf8(c.name);
    bool alone =
        std::all_of(cps.begin(), cps.end(), [&](char32_t cp) { return cp == U' ' || main->HasGlyph(cp); });
    EXPECT_EQ(alone, c.mainAlone) << c.script;
  }

  // Drawn once without the fallback (boxes), then with it: the atlas a draw may still use stays.
  InkedQuads(*main, "王小明", 32);
  const Texture* atlas = main->AtlasTexture(32);
  main->SetFallback(fallback.get());
  EXPECT_EQ(main->AtlasTexture(32), atlas);
  for (const auto& c : cases) {
    std::u32string cps = Font::DecodeUtf8(c.name);
    int visible = 0;
    for (char32_t cp : cps) {
      EXPECT_TRUE(main->HasGlyph(cp)) << c.script << " U+" << std::hex << static_cast<uint32_t>(cp);
      EXPECT_GT(main->Advance(cp, 32), 4) << c.script;
      visible += cp != U' ';
    }
    EXPECT_EQ(InkedQuads(*main, c.name, 32), visible) << c.script << ": every glyph baked with ink";
  }
  // An ideograph is about one em wide at any size, so the fallback's advance is in this font's units.
  EXPECT_NEAR(main->Advance(U'王', 40), 40, 4);
  EXPECT_FALSE(main->HasGlyph(0x10FFFD)) << "neither font has it";
  EXPECT_EQ(main->Kerning(U'A', U'王', 32), 0);

  // Ideographs from twenty different 128-code-point blocks at the largest size: baked one by one,
  // they fit one atlas (whole blocks would need 2,560 glyphs of 96 px).
  std::string spread;
  for (char32_t cp = 0x4E00; cp < 0x4E00 + 20 * 0x300; cp += 0x300) {
    spread += static_cast<char>(0xE0 | (cp >> 12));
    spread += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    spread += static_cast<char>(0x80 | (cp & 0x3F));
  }
  EXPECT_EQ(InkedQuads(*main, spread, 96), 20);
}

TEST(Font, WorldFontGetsTheShippedFallback) {
  rendertest::HeadlessWorld w(std::filesystem::path(VARDOSK_SOURCE_DIR) / "assets");
  Font* font = Font::Default();
  ASSERT_NE(font, nullptr);
  ASSERT_NE(font->Fallback(), nullptr);
  EXPECT_EQ(font->Fallback()->Name(), Font::kFallbackName);
  EXPECT_TRUE(font->HasGlyph(U'김'));
  EXPECT_GT(font->MeasureText("王小明", 20).x, 50);
}

TEST(TextShaping, ArabicLettersJoinAndLamAlefIsOneGlyph) {
  using TextShaping::ShapeArabic;
  struct Case {
    const char* what;
    std::u32string typed, shaped;
  };
  const Case cases[] = {
      // meem hah meem dal: initial, medial, medial, final (dal joins only to the letter before it)
      {"Muhammad", U"\u0645\u062D\u0645\u062F", U"\uFEE3\uFEA4\uFEE4\uFEAA"},
      // alef does not join forward, so the lam after it starts afresh
      {"Ali", U"\u0639\u0644\u064A", U"\uFECB\uFEE0\uFEF2"},
      {"lam-alef alone", U"\u0644\u0627", U"\uFEFB"},
      {"lam-alef joined", U"\u0633\u0644\u0627\u0645", U"\uFEB3\uFEFC\uFEE1"},
      // a vowel mark between letters neither breaks the join nor is lost
      {"marks", U"\u0628\u064E\u0628", U"\uFE91\u064E\uFE90"},
      {"a space breaks the join", U"\u0628 \u0628", U"\uFE8F \uFE8F"},
      {"Persian gaf and farsi yeh", U"\u06AF\u06CC", U"\uFB94\uFBFD"},
      // the vowel mark goes after the ligature it sits on
      {"lam, mark, alef", U"\u0644\u064E\u0627", U"\uFEFB\u064E"},
      // a zero-width joiner asks for the joined form with nothing after it
      {"joiner", U"\u0628\u200D", U"\uFE91\u200D"},
      {"no Arabic", U"Zoë 王", U"Zoë 王"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ShapeArabic(c.typed), c.shaped) << c.what;
    EXPECT_EQ(ShapeArabic(ShapeArabic(c.typed)), c.shaped) << c.what << ": shaping twice changes nothing";
  }
  // The shipped font draws every form it makes.
  auto font = LoadShippedFont("DejaVuSans.ttf");
  for (const auto& c : cases)
    for (char32_t cp : c.shaped)
      if (TextShaping::IsRightToLeft(cp)) {
        EXPECT_TRUE(font->HasGlyph(cp)) << c.what << " U+" << std::hex << static_cast<uint32_t>(cp);
      }
}

TEST(TextShaping, RightToLeftStretchesDrawRightToLeft) {
  auto visual = [](std::u32string_view typed) { return TextShaping::VisualOrder(typed).glyphs; };
  // Hebrew letters stand in for any right-to-left letters: alef bet gimel = \u05D0 \u05D1 \u05D2.
  struct Case {
    const char* what;
    std::u32string typed, drawn;
  };
  const Case cases[] = {
      {"left to right only", U"Dima 42", U"Dima 42"},
      {"right to left only", U"\u05D0\u05D1\u05D2", U"\u05D2\u05D1\u05D0"},
      {"a name after a Latin word", U"Hi \u05D0\u05D1", U"Hi \u05D1\u05D0"},
      {"Latin inside a right-to-left line", U"\u05D0 Bob \u05D1", U"\u05D1 Bob \u05D0"},
      {"digits keep their order", U"\u05D0\u05D1 12", U"12 \u05D1\u05D0"},
      // signs and separators inside a number belong to it
      {"a range", U"\u05D0 1-2 \u05D1", U"\u05D1 1-2 \u05D0"},
      {"a price", U"\u05D0 $12.50", U"$12.50 \u05D0"},
      {"a percentage", U"\u05D0 50%", U"50% \u05D0"},
      {"Arabic-Indic digits", U"\u0645 \u0661\u0662", U"\u0661\u0662 \u0645"},
      // right-to-left embedding in a left-to-right line: the Latin letter inside is drawn first
      {"an embedding", U"A\u202B\u05D0 b\u202C", U"A\u202Bb \u05D0\u202C"},
      // the font draws an Arabic mark over the glyph that follows it, which must be its own letter
      {"a mark before its letter", U"\u0628\u064E\u062A", U"\u062A\u064E\u0628"},
      // a bracket inside right-to-left text opens to the right, so it draws as its mirror
      {"a name in brackets", U"\u05D0 (Bob)", U"(Bob) \u05D0"},
      {"brackets around right-to-left letters", U"\u05D0 (\u05D1\u05D2)", U"(\u05D2\u05D1) \u05D0"},
      {"brackets in left-to-right text", U"Bob (\u05D0\u05D1)", U"Bob (\u05D1\u05D0)"},
  };
  for (const auto& c : cases) EXPECT_EQ(visual(c.typed), c.drawn) << c.what;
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
