#include "engine/render/RenderTexture.h"

#include <algorithm>

namespace engine {

RenderTexture::RenderTexture(int width, int height) {
  SetFilterMode(FilterMode::Bilinear);
  SetWrapMode(TextureWrapMode::Clamp);
  SetSize(width, height);
}

void RenderTexture::SetSize(int w, int h) {
  // Bounded: a bad value in a data file must not ask the GPU for gigabytes.
  requestedWidth = std::clamp(w, 1, 4096);
  requestedHeight = std::clamp(h, 1, 4096);
  if (requestedWidth == Width() && requestedHeight == Height()) return;
  SetTargetSize(requestedWidth, requestedHeight);
}

}  // namespace engine
