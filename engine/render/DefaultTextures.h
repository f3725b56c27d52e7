#pragma once
// Small generated textures the renderer falls back on.
#include "engine/render/Texture.h"

namespace engine::DefaultTextures {
// 32×32 white dot with a soft edge, for particles without a texture.
Texture* ParticleDot();
// 64×64 soft, cloudy puff for smoke, dust and fire.
Texture* SmokePuff();
// 64×64 dark bullet hole with a ragged rim, for decals.
Texture* BulletHole();
}  // namespace engine::DefaultTextures
