#pragma once
// A rectangle of a texture, drawn by UI code (Canvas2D::DrawSprite) and by SpriteRenderer in the world.
// A data asset: {"type": "Sprite", "texture": "@Textures/Icons", "rect": [0, 0, 64, 64],
// "border": [8, 8, 8, 8]}.
#include <memory>

#include "engine/base/Rect.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector4.h"
#include "engine/render/Texture.h"
#include "engine/scene/Asset.h"

namespace engine {

class Sprite : public DataAsset {
 public:
  Sprite() = default;
  // `rect` in texture pixels from the lower left corner; an empty rect is the whole texture.
  Sprite(Texture* texture, const Rect& rect = {}, const Vector2& pivot = {0.5f, 0.5f},
         float pixelsPerUnit = 100);

  // A sprite made at run time over a downloaded texture. The sprite shares ownership of the texture,
  // so whoever keeps the sprite (Image::SetSprite) keeps the texture too.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, const Rect& rect,
                                        const Vector2& pivot, float pixelsPerUnit = 100);
  // The same over a texture that lives elsewhere (an asset): the sprite only points at it.
  static std::shared_ptr<Sprite> Create(Texture* texture, const Rect& rect, const Vector2& pivot,
                                        float pixelsPerUnit = 100);

  Texture* GetTexture() const { return texture; }
  // Drops the sprite's share of a texture it owned, unless it is the same one.
  void SetTexture(Texture* value);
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
  // Nine-slicing border in texture pixels: left, bottom, right, top (x, y, z, w).
  const Vector4& Border() const { return border; }
  void SetBorder(const Vector4& value) { border = value; }

  template <class V>
  void Fields(V& v) {
    v("texture", texture);
    v("rect", rect);
    v("pivot", pivot);
    v("pixelsPerUnit", pixelsPerUnit);
    v("border", border);
  }

 private:
  Texture* texture = nullptr;
  std::shared_ptr<Texture> ownedTexture;
  Rect rect;
  Vector2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 100;
  Vector4 border;
};

}  // namespace engine
