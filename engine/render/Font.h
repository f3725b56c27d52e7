#pragma once
// A TrueType font (".ttf" asset). Metrics come straight from the font file, so measuring text works
// headless; glyph images are baked on demand into one atlas per pixel size (stb_truetype), 128 code
// points at a time. Sizes are in pixels per em. Text is UTF-8; invalid bytes show as U+FFFD.
// A code point the font lacks comes from its fallback font when that has it (names players type
// may be in any script); those glyphs are baked one by one into the same atlas.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/base/Rect.h"
#include "engine/base/Vector2.h"
#include "engine/render/Texture.h"
#include "engine/scene/Asset.h"

namespace engine {

// Where text sits in its rectangle.
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

// One glyph placed on screen: pixel corners (y down) and atlas UVs.
struct GlyphQuad {
  float x0, y0, x1, y1;
  float u0, v0, u1, v1;
};

class Font : public Asset {
 public:
  Font();
  ~Font() override;

  bool LoadFromMemory(std::vector<uint8_t> bytes, std::string& error);
  bool LoadFromFile(const std::filesystem::path& file, std::string& error);
  bool IsLoaded() const { return loaded; }

  // Glyphs this font lacks are taken from `font` (one level deep: the fallback's own is not used).
  void SetFallback(const Font* font);
  const Font* Fallback() const { return fallback; }

  // DejaVu Sans: from the current world's assets ("Fonts/DejaVuSans"), else from $VARDOSK_ASSETS, else from
  // the system's fonts-dejavu-core. Null when none can be read. Its fallback is `kFallbackName` (Chinese,
  // Japanese and Korean), found the same way (the system's copy comes from fonts-wqy-microhei).
  static Font* Default();
  static constexpr const char* kFallbackName = "wqy-microhei";

  float Ascent(float size) const;   // above the baseline, positive
  float Descent(float size) const;  // below the baseline, negative
  float LineHeight(float size) const;
  float Advance(char32_t codepoint, float size) const;
  float Kerning(char32_t left, char32_t right, float size) const;
  // True when this font or its fallback draws the code point (false: it would show as a box).
  bool HasGlyph(char32_t codepoint) const;
  // Width of the widest line and height of all lines ('\n' breaks lines).
  Vector2 MeasureText(std::string_view utf8, float size) const;
  float LineWidth(std::u32string_view line, float size) const;

  // Places the glyphs of `utf8` with the first line's top at `origin.y` (y down, pixels), each line
  // aligned in a box `alignWidth` wide (left, centre or right: `horizontal` 0, 1, 2). Bakes what is
  // missing from the atlas first; `emit` gets each visible glyph.
  void Layout(std::string_view utf8, float size, Vector2 origin, float alignWidth, int horizontal,
              const std::function<void(const GlyphQuad&)>& emit) const;
  // The atlas texture of the size that `Layout` uses for `size`.
  Texture* AtlasTexture(float size) const;

  static std::u32string DecodeUtf8(std::string_view utf8);
  static void DecodeUtf8Into(std::string_view utf8, std::u32string& out);

 private:
  struct Atlas;
  struct Glyph {
    int index = 0;      // in this font, or in the fallback when `fromFallback`
    float advance = 0;  // this font's units
    bool fromFallback = false;
  };
  const Glyph& GlyphOf(char32_t codepoint) const;
  Atlas& AtlasFor(float size) const;
  void EnsureBlock(Atlas& atlas, uint32_t block) const;

  std::vector<uint8_t> data;
  struct Info;
  std::unique_ptr<Info> info;
  bool loaded = false;
  float ascent = 0, descent = 0, lineGap = 0;  // font units
  float unitsPerEm = 1;
  const Font* fallback = nullptr;
  mutable std::unordered_map<char32_t, Glyph> glyphs;
  mutable std::map<int, std::unique_ptr<Atlas>> atlases;
};

}  // namespace engine
