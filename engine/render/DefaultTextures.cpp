#include "engine/render/DefaultTextures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

Texture* DefaultTextures::ParticleDot() {
  static Texture* dot = [] {
    const int size = 32;
    auto* t = new Texture(size, size);
    t->SetName("ParticleDot");
    t->SetWrapMode(TextureWrapMode::Clamp);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        float dx = (static_cast<float>(x) + 0.5f) / size * 2 - 1,
              dy = (static_cast<float>(y) + 0.5f) / size * 2 - 1;
        float d = std::sqrt(dx * dx + dy * dy);
        float a = d >= 1 ? 0.0f : 1.0f - d * d;
        t->SetPixel(x, y, {255, 255, 255, static_cast<uint8_t>(a * 255.0f + 0.5f)});
      }
    t->Apply();
    return t;
  }();
  return dot;
}

namespace {

// Deterministic value noise: the same textures every run.
float Hash(int x, int y, int seed) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
               static_cast<uint32_t>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

float Noise(float x, float y, int cells, int seed) {
  int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
  auto at = [&](int i, int j) {
    return Hash(((i % cells) + cells) % cells, ((j % cells) + cells) % cells, seed);
  };
  float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
  float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
  return a + (b - a) * sy;
}

}  // namespace

Texture* DefaultTextures::SmokePuff() {
  static Texture* puff = [] {
    const int size = 64;
    auto* t = new Texture(size, size);
    t->SetName("SmokePuff");
    t->SetWrapMode(TextureWrapMode::Clamp);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        float u = (static_cast<float>(x) + 0.5f) / size, v = (static_cast<float>(y) + 0.5f) / size;
        float dx = u * 2 - 1, dy = v * 2 - 1;
        float d = std::sqrt(dx * dx + dy * dy);
        float n = 0.55f * Noise(u * 4, v * 4, 4, 1) + 0.3f * Noise(u * 8, v * 8, 8, 2) +
                  0.15f * Noise(u * 16, v * 16, 16, 3);
        float edge = 1 - d * (0.75f + 0.5f * n);
        float a = edge <= 0 ? 0.0f : std::min(1.0f, edge * 1.6f) * (0.55f + 0.45f * n);
        auto g = static_cast<uint8_t>(200 + 55 * n);
        t->SetPixel(x, y, {g, g, g, static_cast<uint8_t>(a * 255.0f + 0.5f)});
      }
    t->Apply();
    return t;
  }();
  return puff;
}

Texture* DefaultTextures::BulletHole() {
  static Texture* hole = [] {
    const int size = 64;
    auto* t = new Texture(size, size);
    t->SetName("BulletHole");
    t->SetWrapMode(TextureWrapMode::Clamp);
    t->SetFilterMode(FilterMode::Trilinear);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        float dx = (static_cast<float>(x) + 0.5f) / size * 2 - 1,
              dy = (static_cast<float>(y) + 0.5f) / size * 2 - 1;
        float d = std::sqrt(dx * dx + dy * dy);
        float angle = std::atan2(dy, dx);
        float rim = 0.42f + 0.12f * Noise(angle * 1.6f + 8, 0.5f, 10, 5);
        Color32 c;
        if (d < 0.18f) {
          c = {12, 10, 9, 255};  // the hole
        } else if (d < rim) {
          // Scorched, cracked surround fading out.
          float k = (d - 0.18f) / (rim - 0.18f);
          auto shade = static_cast<uint8_t>(25 + 40 * k);
          c = {shade, static_cast<uint8_t>(shade * 0.95f), static_cast<uint8_t>(shade * 0.9f),
               static_cast<uint8_t>(255 * (1 - k * k * 0.85f))};
        } else {
          float k = Mathf::Clamp01((d - rim) / 0.25f);
          c = {40, 38, 36, static_cast<uint8_t>(38 * (1 - k))};
        }
        t->SetPixel(x, y, c);
      }
    t->Apply();
    return t;
  }();
  return hole;
}

}  // namespace engine
