#pragma once
// Draws a sprite in the world, in the object's local x/y plane at the sprite's size in world units, tinted
// by Color(). Sprites are alpha-blended and unlit.
#include "engine/base/Color.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteRenderer : public Renderer {
 public:
  SpriteRenderer() { SetCastShadows(false); }
  Sprite* GetSprite() const { return sprite; }
  void SetSprite(Sprite* value) { sprite = value; }
  const Color& GetColor() const { return color; }
  void SetColor(const Color& value) { color = value; }
  bool FlipX() const { return flipX; }
  void SetFlipX(bool value) { flipX = value; }
  bool FlipY() const { return flipY; }
  void SetFlipY(bool value) { flipY = value; }

  Bounds WorldBounds() const override;
  void Collect(DrawList& list) const override;

  template <class V>
  void Fields(V& v) {
    Renderer::Fields(v);
    v("sprite", sprite);
    v("color", color);
    v("flipX", flipX);
    v("flipY", flipY);
  }

 private:
  void Corners(Vector3 (&out)[4]) const;

  Sprite* sprite = nullptr;
  Color color = Color::white;
  bool flipX = false;
  bool flipY = false;
};

}  // namespace engine
