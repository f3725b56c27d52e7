#pragma once
// Small generated textures the renderer falls back on.
#include "engine/render/Texture.h"

namespace engine::DefaultTextures {
// 32×32 white dot with a soft edge, for particles without a texture.
Texture* ParticleDot();
}  // namespace engine::DefaultTextures
