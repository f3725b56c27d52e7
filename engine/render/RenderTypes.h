#pragma once

namespace engine {

// Registers the render components and assets by name for scene, prefab and asset files (Camera, Light,
// MeshFilter, MeshRenderer, ParticleSystem, TrailRenderer, SpriteRenderer, Material, Sprite) and the
// loaders for images (".png", ".jpg", ".jpeg", ".tga", ".bmp" → Texture) and fonts (".ttf" → Font).
void RegisterRenderTypes();

}  // namespace engine
