#pragma once
// How a surface looks: a colour, an optional texture, lit or unlit, opaque or alpha-blended. A data
// asset (".asset" JSON: {"type": "Material", "color": "#FF0000", "texture": "@Textures/Crate"}), or made
// in code and owned by whoever made it.
#include <memory>

#include "engine/base/Color.h"
#include "engine/base/Vector2.h"
#include "engine/render/Texture.h"
#include "engine/scene/Asset.h"

namespace engine {

class Material : public DataAsset {
 public:
  static constexpr int kOpaqueQueue = 2000;
  static constexpr int kTransparentQueue = 3000;

  Material() = default;
  explicit Material(const Color& color, bool lit = true) : color(color), lit(lit) {}

  const Color& GetColor() const { return color; }
  void SetColor(const Color& value) { color = value; }
  Texture* MainTexture() const { return texture; }
  void SetMainTexture(Texture* value) { texture = value; }
  bool Lit() const { return lit; }
  void SetLit(bool value) { lit = value; }
  // Transparent materials are alpha-blended after every opaque one, far to near, without depth writes.
  bool Transparent() const { return transparent; }
  void SetTransparent(bool value) { transparent = value; }
  // Draw order: lower first. 0 picks 2000 for opaque and 3000 for transparent materials.
  int RenderQueue() const {
    return renderQueue > 0 ? renderQueue : (transparent ? kTransparentQueue : kOpaqueQueue);
  }
  void SetRenderQueue(int value) { renderQueue = value; }

  // Light the surface gives off whatever lights it (lamps, muzzle glow); black for none.
  const Color& Emission() const { return emission; }
  void SetEmission(const Color& value) { emission = value; }
  // Texture repeats: per UV unit, or with WorldUv per metre of world space (boxes of any size tile
  // alike, projected along the face's main axis).
  const Vector2& TextureScale() const { return textureScale; }
  void SetTextureScale(const Vector2& value) { textureScale = value; }
  bool WorldUv() const { return worldUv; }
  void SetWorldUv(bool value) { worldUv = value; }
  // Both sides drawn (foliage cards, fences, flags).
  bool DoubleSided() const { return doubleSided; }
  void SetDoubleSided(bool value) { doubleSided = value; }
  // Particles, trails and lines drawn with it add their colour (flashes, sparks, tracers).
  bool Additive() const { return additive; }
  void SetAdditive(bool value) { additive = value; }

  // A copy of every setting, named "<name> (Instance)".
  std::shared_ptr<Material> Clone() const;

  // The material used where none is set: white, lit, opaque.
  static Material* Default();

  template <class V>
  void Fields(V& v) {
    v("color", color);
    v("texture", texture);
    v("lit", lit);
    v("transparent", transparent);
    v("renderQueue", renderQueue);
    v("emission", emission);
    v("textureScale", textureScale);
    v("worldUv", worldUv);
    v("doubleSided", doubleSided);
    v("additive", additive);
  }

 private:
  Color color = Color::white;
  Texture* texture = nullptr;
  bool lit = true;
  bool transparent = false;
  int renderQueue = 0;
  Color emission = Color::black;
  Vector2 textureScale = Vector2::one;
  bool worldUv = false;
  bool doubleSided = false;
  bool additive = false;
};

}  // namespace engine
