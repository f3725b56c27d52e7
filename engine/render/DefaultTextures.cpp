#include "engine/render/DefaultTextures.h"

#include <cmath>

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

}  // namespace engine
