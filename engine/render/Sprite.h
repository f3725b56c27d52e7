#pragma once
// A rectangle of a texture, drawn by UI code (Canvas2D::DrawSprite) and by SpriteRenderer in the world.
// A data asset: {"type": "Sprite", "texture": "@Textures/Icons", "rect": [0, 0, 64, 64]}.
#include "engine/base/Rect.h"
#include "engine/base/Vector2.h"
#include "engine/render/Texture.h"
#include "engine/scene/Asset.h"

namespace engine {

class Sprite : public DataAsset {
 public:
  Sprite() = default;
  // `rect` in texture pixels from the lower left corner; an empty rect is the whole texture.
  Sprite(Texture* texture, const Rect& rect = {}, const Vector2& pivot = {0.5f, 0.5f},
         float pixelsPerUnit = 100);

  Texture* GetTexture() const { return texture; }
  void SetTexture(Texture* value) { texture = value; }
  Rect TextureRect() const;  // in pixels
  void SetTextureRect(const Rect& value) { rect = value; }
  // The rect in UV units (0..1 over the texture).
  Rect UvRect() const;
  // Where the sprite's origin is, as a fraction of its size from the lower left.
  const Vector2& Pivot() const { return pivot; }
  void SetPivot(const Vector2& value) { pivot = value; }
  float PixelsPerUnit() const { return pixelsPerUnit; }
  void SetPixelsPerUnit(float value) { pixelsPerUnit = value > 0 ? value : 1; }
  // Size in world units.
  Vector2 WorldSize() const;

  template <class V>
  void Fields(V& v) {
    v("texture", texture);
    v("rect", rect);
    v("pivot", pivot);
    v("pixelsPerUnit", pixelsPerUnit);
  }

 private:
  Texture* texture = nullptr;
  Rect rect;
  Vector2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 100;
};

}  // namespace engine
