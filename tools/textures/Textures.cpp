/*
 * Paints square RGB tiles from hashed lattice noise and writes them out as PNG files.
 * WriteAllTextures walks TextureNames, has BuildTexture pick the matching painter, encodes the
 * pixels in memory and writes a file only when its bytes differ. Each painter hands Paint a lambda
 * that turns one pixel into a colour, mixing smooth Fbm noise with per-pixel Hash values. Tiling
 * depends on whole-number periods throughout, and fixed seeds make a pattern repeat from run to
 * run.
 */
#include "tools/textures/Textures.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>

#include <stb/stb_image_write.h>

namespace vardosk::textures {

namespace {

constexpr int kSize = 256;

struct Rgb {
  float r, g, b;
};
Rgb Mix(Rgb a, Rgb b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb Scale(Rgb a, float s) { return {a.r * s, a.g * s, a.b * s}; }

// Mixes a lattice point and a seed into 32 bits. The arithmetic is unsigned, so overflow wraps by
// definition; changing a constant or shift changes every texture.
uint32_t Hash(uint32_t x, uint32_t y, uint32_t seed) {
  uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return h;
}
// Keeps the low 24 bits, which a float holds exactly, so the result runs from 0 to 1 with both
// ends included.
float Unit(uint32_t h) { return static_cast<float>(h & 0xffffffu) / 16777215.0f; }

// Value noise on a lattice of `period` cells across the texture, wrapping at the edges.
// (u, v) in [0, 1).
float Noise(float u, float v, int periodX, int periodY, uint32_t seed) {
  const float x = u * static_cast<float>(periodX), y = v * static_cast<float>(periodY);
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
  auto at = [&](int i, int j) {
    // Wraps the cell index so the last cell blends into the first: with periodX 4 and u = 0.9, x0
    // is 3 and its right neighbour 4 becomes 0. Adding the period before the second remainder
    // keeps negative indices in range.
    const auto wx = static_cast<uint32_t>(((i % periodX) + periodX) % periodX);
    const auto wy = static_cast<uint32_t>(((j % periodY) + periodY) % periodY);
    return Unit(Hash(wx, wy, seed));
  };
  // Smoothstep weights have zero slope at both ends of a cell, which hides creases along the
  // lattice lines.
  const float sx = fx * fx * (3.0f - 2.0f * fx), sy = fy * fy * (3.0f - 2.0f * fy);
  const float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
  const float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
  return a + (b - a) * sy;
}

// Fractal sum of octaves, periods doubling from `base`; result in [0, 1].
// `stretchX`/`stretchY` multiply the lattice along one axis: features become thin across it.
float Fbm(float u, float v, int base, int octaves, uint32_t seed, int stretchX = 1, int stretchY = 1) {
  float sum = 0.0f, weight = 0.5f, total = 0.0f;
  int period = base;
  for (int o = 0; o < octaves; ++o) {
    // Each octave gets its own seed, so finer layers don't reuse the hash values of coarser ones
    // at the same lattice indices.
    sum +=
        Noise(u, v, period * stretchX, period * stretchY, seed + static_cast<uint32_t>(o) * 7919u) * weight;
    total += weight;
    weight *= 0.5f;
    period *= 2;
  }
  // Dividing by the summed weights brings the result back to [0, 1]; six octaves sum to 0.984375.
  // At least one octave is needed, or this is 0 / 0.
  return sum / total;
}

float Speckle(int x, int y, uint32_t seed, float density) {
  return Unit(Hash(static_cast<uint32_t>(x), static_cast<uint32_t>(y), seed)) < density ? 1.0f : 0.0f;
}

using Shader = std::function<Rgb(int x, int y, float u, float v)>;

// Samples u and v at x / 256 and y / 256, so they stop short of 1 and the next tile's first pixel
// continues the pattern.
Image Paint(const Shader& shader) {
  Image image;
  image.size = kSize;
  image.rgb.resize(static_cast<size_t>(kSize * kSize * 3));
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const Rgb c = shader(x, y, static_cast<float>(x) / kSize, static_cast<float>(y) / kSize);
      auto* p = &image.rgb[static_cast<size_t>((y * kSize + x) * 3)];
      // Clamping comes first because shaders may return values above 1, and converting an
      // out-of-range float to uint8_t is undefined. Adding 0.5 rounds to nearest, and 1.0 gives
      // 255.5, which truncates to 255.
      p[0] = static_cast<uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255.0f + 0.5f);
      p[1] = static_cast<uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255.0f + 0.5f);
      p[2] = static_cast<uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255.0f + 0.5f);
    }
  }
  return image;
}

Image Concrete() {
  return Paint([](int x, int y, float u, float v) {
    const float n = Fbm(u, v, 4, 6, 11);
    const float fine = Fbm(u, v, 64, 2, 12);
    float s = 0.5f + (n - 0.5f) * 0.5f + (fine - 0.5f) * 0.15f;
    s -= Speckle(x, y, 13, 0.02f) * 0.12f;
    return Scale(Rgb{0.62f, 0.61f, 0.58f}, 0.75f + s * 0.45f);
  });
}

Image Metal() {
  return Paint([](int x, int y, float u, float v) {
    const float brushed = Fbm(u, v, 2, 5, 21, 1, 16);  // streaks along x
    float s = 0.8f + (brushed - 0.5f) * 0.25f;
    // Seams and rivets sit inside the tile, away from its edges.
    const int px = (x + 64) % 128, py = (y + 64) % 128;
    // The shift by 64 puts seams at x and y = 64, 65, 192 and 193.
    if (px < 2 || py < 2) s *= 0.55f;  // panel seams
    const int rx = (px + 120) % 128, ry = (py + 120) % 128;
    // The disc is centred where rx and ry are 6, which is px and py = 14; for x that means columns
    // 78 and 206.
    if ((rx - 6) * (rx - 6) + (ry - 6) * (ry - 6) <= 6) s *= 1.25f;  // rivets near each corner
    return Scale(Rgb{0.56f, 0.59f, 0.62f}, s);
  });
}

Image Sand() {
  return Paint([](int x, int y, float u, float v) {
    const float warp = Fbm(u, v, 4, 3, 31);
    // Twelve whole ripples fit down the tile, so the sine meets itself at the edge; a fractional
    // count would leave a seam. The warp, itself periodic, shifts the phase by up to 1.5 turns.
    const float ripple = 0.5f + 0.5f * std::sin((v * 12.0f + warp * 1.5f) * 6.2831853f);
    const float grain = Unit(Hash(static_cast<uint32_t>(x), static_cast<uint32_t>(y), 32));
    const float s = 0.85f + ripple * 0.08f + (grain - 0.5f) * 0.12f + (Fbm(u, v, 8, 3, 33) - 0.5f) * 0.15f;
    return Scale(Rgb{0.8f, 0.68f, 0.48f}, s);
  });
}

Rgb Grain(float u, float v, uint32_t seed, Rgb light, Rgb dark) {
  // Grain runs along v: rings bent by a slow warp, fine streaks across u.
  const float warp = Fbm(u, v, 2, 3, seed, 2, 1);
  // Six is a whole number of rings across u, which keeps Grain periodic in u. Plank relies on that
  // too.
  const float rings = 0.5f + 0.5f * std::sin((u * 6.0f + warp * 2.0f) * 6.2831853f);
  const float streak = Fbm(u, v, 4, 3, seed + 1, 8, 1);
  return Mix(light, dark, std::clamp(rings * 0.55f + streak * 0.45f, 0.0f, 1.0f));
}

Image Wood() {
  return Paint([](int, int, float u, float v) {
    return Grain(u, v, 41, Rgb{0.62f, 0.43f, 0.24f}, Rgb{0.36f, 0.22f, 0.1f});
  });
}

Image Plank() {
  return Paint([](int x, int y, float u, float v) {
    constexpr int kBoard = 64;
    // Boards are offset half a board so the gaps sit inside the tile, away from its edges.
    const int yb = (y + kBoard / 2) % kSize;
    const int board = yb / kBoard;
    // Boards run along x; each has its own tone and a butt joint at its own offset.
    const float tone = 0.85f + 0.3f * Unit(Hash(static_cast<uint32_t>(board), 0, 51));
    // Hashing the board number instead of the pixel gives one joint column for the whole board.
    const int joint = static_cast<int>(Unit(Hash(static_cast<uint32_t>(board), 1, 52)) * kSize);
    // Swapping the coordinates turns the grain along x. The fraction of v * 4 restarts mid-board,
    // at y = 64 for instance, and doesn't show because Grain wraps in its first argument.
    Rgb c = Scale(Grain(v * 4.0f - std::floor(v * 4.0f), u, 53 + static_cast<uint32_t>(board),
                        Rgb{0.58f, 0.42f, 0.25f}, Rgb{0.38f, 0.26f, 0.14f}),
                  tone);
    if (yb % kBoard < 2 || std::abs(x - joint) < 1) c = Scale(c, 0.35f);
    // Nails are single pixels 8 columns either side of the joint, wrapped round the tile: a joint
    // at 250 puts them at x = 242 and x = 2.
    if ((yb % kBoard == 10 || yb % kBoard == 53) &&
        ((x - joint + kSize) % kSize == 8 || (x - joint + kSize) % kSize == kSize - 8))
      c = Scale(c, 0.4f);  // nails
    return c;
  });
}

Image Camo() {
  return Paint([](int, int, float u, float v) {
    const Rgb colours[4] = {
        {0.33f, 0.36f, 0.22f}, {0.2f, 0.25f, 0.13f}, {0.42f, 0.35f, 0.22f}, {0.1f, 0.1f, 0.08f}};
    const float a = Fbm(u, v, 3, 4, 61), b = Fbm(u, v, 4, 4, 62), c = Fbm(u, v, 5, 4, 63);
    int k = 0;
    // Later tests override earlier ones, so a = 0.6, b = 0.6, c = 0.5 ends as colour 2. Different
    // base periods keep the three patch layers from lining up.
    if (a > 0.53f) k = 1;
    if (b > 0.58f) k = 2;
    if (c > 0.62f) k = 3;
    return Scale(colours[k], 0.95f + (Fbm(u, v, 64, 2, 64) - 0.5f) * 0.1f);
  });
}

Image Rust() {
  return Paint([](int x, int y, float u, float v) {
    const float n = Fbm(u, v, 4, 6, 71);
    const float pits = Speckle(x, y, 72, 0.03f);
    const Rgb metal{0.35f, 0.33f, 0.32f}, rust{0.5f, 0.22f, 0.08f}, flake{0.66f, 0.36f, 0.14f};
    // Bare metal up to n = 0.35, full rust from about 0.68; n = 0.5 gives t = 0.45.
    const float t = std::clamp((n - 0.35f) * 3.0f, 0.0f, 1.0f);
    Rgb c = Mix(metal, rust, t);
    // Multiplying by t confines flakes to places that are already rusting.
    c = Mix(c, flake, std::clamp((Fbm(u, v, 16, 3, 73) - 0.6f) * 4.0f, 0.0f, 1.0f) * t);
    return Scale(c, 1.0f - pits * 0.3f);
  });
}

Image Asphalt() {
  return Paint([](int x, int y, float u, float v) {
    const float n = Fbm(u, v, 8, 5, 81);
    const float grain = Unit(Hash(static_cast<uint32_t>(x), static_cast<uint32_t>(y), 82));
    float s = 0.9f + (n - 0.5f) * 0.3f + (grain - 0.5f) * 0.25f;
    // Uses a different seed from the grain; with the same one, the light specks would land exactly
    // on the darkest grains.
    s += Speckle(x, y, 83, 0.03f) * 0.5f;  // light aggregate
    return Scale(Rgb{0.2f, 0.2f, 0.21f}, s);
  });
}

// Callback for stb, which passes back the context pointer given to it; appending lets the output
// arrive in several pieces.
void Append(void* context, void* data, int size) {
  auto* out = static_cast<std::string*>(context);
  out->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

}  // namespace

const std::vector<std::string>& TextureNames() {
  // Each name needs a matching branch in BuildTexture, otherwise WriteAllTextures throws when it
  // reaches it. The name is also the file's stem.
  static const std::vector<std::string> names = {"Concrete", "Metal", "Sand",    "Wood",
                                                 "Camo",     "Rust",  "Asphalt", "Plank"};
  return names;
}

Image BuildTexture(const std::string& name) {
  if (name == "Concrete") return Concrete();
  if (name == "Metal") return Metal();
  if (name == "Sand") return Sand();
  if (name == "Wood") return Wood();
  if (name == "Camo") return Camo();
  if (name == "Rust") return Rust();
  if (name == "Asphalt") return Asphalt();
  if (name == "Plank") return Plank();
  throw std::invalid_argument("no texture named " + name);
}

std::string EncodePng(const Image& image) {
  std::string out;
  // The last argument is the row stride in bytes. The pixel vector must already hold size * size *
  // 3 bytes, as Paint ensures, since stb receives only a bare pointer.
  if (!stbi_write_png_to_func(Append, &out, image.size, image.size, 3, image.rgb.data(), image.size * 3))
    throw std::runtime_error("PNG encoding failed");
  return out;
}

int WriteAllTextures(const std::string& folder) {
  std::filesystem::create_directories(folder);
  int changed = 0;
  for (const auto& name : TextureNames()) {
    const std::string bytes = EncodePng(BuildTexture(name));
    const auto path = std::filesystem::path(folder) / (name + ".png");
    std::ifstream in(path, std::ios::binary);
    // A missing file reads as an empty string, which differs from the encoded PNG, so it gets
    // written and counted.
    const std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Skipping identical files leaves their modification times alone.
    if (old == bytes) continue;
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ++changed;
  }
  return changed;
}

}  // namespace vardosk::textures
