#include "engine/render/Font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "engine/base/Log.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/Resources.h"
#include "engine/scene/World.h"

namespace engine {

namespace {
constexpr int kMinBakeSize = 6;
constexpr int kMaxBakeSize = 96;
constexpr uint32_t kBlockSize = 128;

int AtlasSide(int bakeSize) { return bakeSize <= 24 ? 512 : (bakeSize <= 48 ? 1024 : 2048); }
}  // namespace

struct Font::Info {
  stbtt_fontinfo font;
};

struct Font::Atlas {
  int bakeSize = 0;
  std::unique_ptr<Texture> texture;
  stbtt_pack_context pack{};
  bool packing = false;
  bool full = false;
  std::map<uint32_t, std::vector<stbtt_packedchar>> blocks;
  std::unordered_map<char32_t, stbtt_packedchar> fromFallback;  // an empty box: could not be packed
  ~Atlas() {
    if (packing) stbtt_PackEnd(&pack);
  }
};

Font::Font() = default;
Font::~Font() = default;

bool Font::LoadFromMemory(std::vector<uint8_t> bytes, std::string& error) {
  auto newInfo = std::make_unique<Info>();
  int offset = stbtt_GetFontOffsetForIndex(bytes.data(), 0);
  if (bytes.empty() || offset < 0 || !stbtt_InitFont(&newInfo->font, bytes.data(), offset)) {
    error = "not a TrueType font";
    return false;
  }
  data = std::move(bytes);
  // The font info points into `data`; the vector's buffer moved with it, so initialise again.
  stbtt_InitFont(&newInfo->font, data.data(), offset);
  info = std::move(newInfo);
  int a, d, g;
  stbtt_GetFontVMetrics(&info->font, &a, &d, &g);
  ascent = static_cast<float>(a);
  descent = static_cast<float>(d);
  lineGap = static_cast<float>(g);
  unitsPerEm = 1.0f / stbtt_ScaleForMappingEmToPixels(&info->font, 1.0f);
  glyphs.clear();
  atlases.clear();
  loaded = true;
  return true;
}

void Font::SetFallback(const Font* font) {
  fallback = font == this ? nullptr : font;
  // Which font answers a code point may change; the atlases stay (draws may still point at them),
  // and glyphs baked from an earlier fallback are baked again from this one.
  glyphs.clear();
  for (auto& [size, atlas] : atlases) atlas->fromFallback.clear();
}

bool Font::LoadFromFile(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot read the file";
    return false;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return LoadFromMemory(std::move(bytes), error);
}

Font* Font::Default() {
  if (World* world = World::Current()) {
    // Asked for by every text every frame: remembered per world (a lookup builds strings and paths).
    static uint64_t cachedWorld = 0;
    static Font* cached = nullptr;
    if (cachedWorld == world->Serial() && cached) return cached;
    if (world->Assets().Exists("Fonts/DejaVuSans"))
      if (Font* f = world->Assets().Load<Font>("Fonts/DejaVuSans")) {
        std::string fallbackName = std::string("Fonts/") + kFallbackName;
        if (!f->Fallback() && world->Assets().Exists(fallbackName))
          f->SetFallback(world->Assets().Load<Font>(fallbackName));
        cachedWorld = world->Serial();
        cached = f;
        return f;
      }
  }
  auto loadFirst = [](const std::string& file, const char* system) {
    std::vector<std::filesystem::path> candidates;
    if (const char* assets = std::getenv("VARDOSK_ASSETS"))
      candidates.emplace_back(std::filesystem::path(assets) / "Fonts" / file);
    candidates.emplace_back(system);
    for (const auto& path : candidates) {
      auto font = std::make_unique<Font>();
      std::string error;
      if (font->LoadFromFile(path, error)) {
        font->SetName(path.stem().string());
        return font;
      }
    }
    return std::unique_ptr<Font>();
  };
  static std::unique_ptr<Font> second =
      loadFirst(std::string(kFallbackName) + ".ttc", "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc");
  static std::unique_ptr<Font> first = [&] {
    auto font = loadFirst("DejaVuSans.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    if (!font) Log::Error("Font: no default font found");
    if (font && second) font->SetFallback(second.get());
    return font;
  }();
  return first.get();
}

float Font::Ascent(float size) const { return ascent * size / unitsPerEm; }
float Font::Descent(float size) const { return descent * size / unitsPerEm; }
float Font::LineHeight(float size) const { return (ascent - descent + lineGap) * size / unitsPerEm; }

const Font::Glyph& Font::GlyphOf(char32_t cp) const {
  auto it = glyphs.find(cp);
  if (it != glyphs.end()) return it->second;
  Glyph g;
  if (info) {
    g.index = stbtt_FindGlyphIndex(&info->font, static_cast<int>(cp));
    int advance, bearing;
    if (g.index == 0 && fallback && fallback->info)
      if (int other = stbtt_FindGlyphIndex(&fallback->info->font, static_cast<int>(cp)); other != 0) {
        stbtt_GetGlyphHMetrics(&fallback->info->font, other, &advance, &bearing);
        g.index = other;
        g.fromFallback = true;
        // Both fonts are scaled per em, so the advance carries over in em units.
        g.advance = static_cast<float>(advance) * unitsPerEm / fallback->unitsPerEm;
        return glyphs.emplace(cp, g).first->second;
      }
    stbtt_GetGlyphHMetrics(&info->font, g.index, &advance, &bearing);
    g.advance = static_cast<float>(advance);
  }
  return glyphs.emplace(cp, g).first->second;
}

bool Font::HasGlyph(char32_t cp) const { return loaded && GlyphOf(cp).index != 0; }

float Font::Advance(char32_t cp, float size) const {
  if (!loaded) return 0;
  return GlyphOf(cp).advance * size / unitsPerEm;
}

float Font::Kerning(char32_t left, char32_t right, float size) const {
  if (!loaded) return 0;
  const Glyph& a = GlyphOf(left);
  const Glyph& b = GlyphOf(right);
  if (a.fromFallback || b.fromFallback) return 0;  // no kerning across two fonts
  int k = stbtt_GetGlyphKernAdvance(&info->font, a.index, b.index);
  return static_cast<float>(k) * size / unitsPerEm;
}

std::u32string Font::DecodeUtf8(std::string_view s) {
  std::u32string out;
  DecodeUtf8Into(s, out);
  return out;
}

void Font::DecodeUtf8Into(std::string_view s, std::u32string& out) {
  out.clear();
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    auto c = static_cast<uint8_t>(s[i]);
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0 || (extra > 0 && i + extra >= s.size())) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      auto cc = static_cast<uint8_t>(s[i + k]);
      if ((cc >> 6) != 2) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (cc & 0x3F);
    }
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (!ok || cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += extra + 1;
  }
}

float Font::LineWidth(std::u32string_view line, float size) const {
  float w = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    w += Advance(line[i], size);
    if (i + 1 < line.size()) w += Kerning(line[i], line[i + 1], size);
  }
  return w;
}

Vector2 Font::MeasureText(std::string_view utf8, float size) const {
  if (!loaded || utf8.empty()) return {0, 0};
  std::u32string text = DecodeUtf8(utf8);
  float widest = 0;
  int lines = 1;
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i)
    if (i == text.size() || text[i] == U'\n') {
      widest = std::max(widest, LineWidth(std::u32string_view(text).substr(start, i - start), size));
      if (i < text.size()) ++lines;
      start = i + 1;
    }
  return {widest, LineHeight(size) * static_cast<float>(lines)};
}

Font::Atlas& Font::AtlasFor(float size) const {
  int bake = std::clamp(static_cast<int>(std::lround(size)), kMinBakeSize, kMaxBakeSize);
  auto& slot = atlases[bake];
  if (!slot) {
    slot = std::make_unique<Atlas>();
    slot->bakeSize = bake;
    int side = AtlasSide(bake);
    slot->texture = std::make_unique<Texture>(side, side, TextureFormat::Alpha8);
    slot->texture->SetName(Name() + " atlas " + std::to_string(bake));
    slot->texture->SetWrapMode(TextureWrapMode::Clamp);
    // The context stays open so later blocks pack around the glyphs already placed.
    slot->packing =
        stbtt_PackBegin(&slot->pack, slot->texture->MutableAlphaBytes().data(), side, side, 0, 1, nullptr);
  }
  return *slot;
}

void Font::EnsureBlock(Atlas& atlas, uint32_t block) const {
  if (atlas.blocks.count(block) || !atlas.packing) return;
  std::vector<stbtt_packedchar> chars(kBlockSize);
  stbtt_pack_range range{};
  range.font_size = STBTT_POINT_SIZE(static_cast<float>(atlas.bakeSize));
  range.first_unicode_codepoint_in_range = static_cast<int>(block * kBlockSize);
  range.num_chars = static_cast<int>(kBlockSize);
  range.chardata_for_range = chars.data();
  if (!stbtt_PackFontRanges(&atlas.pack, data.data(), 0, &range, 1) && !atlas.full) {
    atlas.full = true;
    Log::Warning("Font '{}': the {} px atlas is full; some glyphs will not show", Name(), atlas.bakeSize);
  }
  atlas.blocks.emplace(block, std::move(chars));
  atlas.texture->Apply();
}

Texture* Font::AtlasTexture(float size) const { return loaded ? AtlasFor(size).texture.get() : nullptr; }

void Font::Layout(std::string_view utf8, float size, Vector2 origin, float alignWidth, int horizontal,
                  const std::function<void(const GlyphQuad&)>& emit) const {
  if (!loaded || utf8.empty() || size <= 0) return;
  // Text is drawn every frame: decode into a buffer that keeps its room.
  static thread_local std::u32string text;
  DecodeUtf8Into(utf8, text);
  Atlas& atlas = AtlasFor(size);
  float k = size / static_cast<float>(atlas.bakeSize);
  float side = static_cast<float>(atlas.texture->Width());
  float baseline = origin.y + Ascent(size);
  size_t start = 0;
  for (size_t end = 0; end <= text.size(); ++end) {
    if (end < text.size() && text[end] != U'\n') continue;
    std::u32string_view line = std::u32string_view(text).substr(start, end - start);
    float x = origin.x;
    if (horizontal != 0) {
      float slack = alignWidth - LineWidth(line, size);
      x += horizontal == 1 ? slack * 0.5f : slack;
    }
    for (size_t i = 0; i < line.size(); ++i) {
      char32_t cp = line[i];
      const stbtt_packedchar* packed = nullptr;
      if (GlyphOf(cp).fromFallback) {
        // One by one: a whole block of ideographs would fill the atlas for a three-letter name.
        auto it = atlas.fromFallback.find(cp);
        if (it == atlas.fromFallback.end()) {
          stbtt_packedchar one{};
          if (atlas.packing && !stbtt_PackFontRange(&atlas.pack, fallback->data.data(), 0,
                                                    STBTT_POINT_SIZE(static_cast<float>(atlas.bakeSize)),
                                                    static_cast<int>(cp), 1, &one)) {
            one = stbtt_packedchar{};
            if (!atlas.full) {
              atlas.full = true;
              Log::Warning("Font '{}': the {} px atlas is full; some glyphs will not show", Name(),
                           atlas.bakeSize);
            }
          }
          it = atlas.fromFallback.emplace(cp, one).first;
          atlas.texture->Apply();
        }
        packed = &it->second;
      } else {
        uint32_t block = static_cast<uint32_t>(cp) / kBlockSize;
        EnsureBlock(atlas, block);
        packed = &atlas.blocks[block][cp % kBlockSize];
      }
      const stbtt_packedchar& pc = *packed;
      if (pc.x1 > pc.x0 && pc.y1 > pc.y0) {
        // Offsets are at the baked size; scale them to the asked size around the pen.
        GlyphQuad q;
        q.x0 = x + pc.xoff * k;
        q.y0 = baseline + pc.yoff * k;
        q.x1 = x + pc.xoff2 * k;
        q.y1 = baseline + pc.yoff2 * k;
        q.u0 = pc.x0 / side;
        q.v0 = pc.y0 / side;
        q.u1 = pc.x1 / side;
        q.v1 = pc.y1 / side;
        emit(q);
      }
      x += Advance(cp, size);
      if (i + 1 < line.size()) x += Kerning(cp, line[i + 1], size);
    }
    baseline += LineHeight(size);
    start = end + 1;
  }
}

}  // namespace engine
