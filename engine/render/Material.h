#pragma once
// How a surface looks: a colour, an optional texture, lit or unlit, opaque or alpha-blended. A data
// asset (".asset" JSON: {"type": "Material", "color": "#FF0000", "texture": "@Textures/Crate"}), or made
// in code and owned by whoever made it.
#include <memory>

#include "engine/base/Color.h"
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
  }

 private:
  Color color = Color::white;
  Texture* texture = nullptr;
  bool lit = true;
  bool transparent = false;
  int renderQueue = 0;
};

}  // namespace engine
