/*
 * Resolves a sprite's rect against its texture into pixels, UVs and world units. UvRect and
 * WorldSize both start from TextureRect, so the whole-texture fallback applies to them too. Reads
 * go through the raw `texture` pointer; `ownedTexture` only keeps a shared texture alive.
 */
#include "engine/render/Sprite.h"

namespace engine {

Sprite::Sprite(Texture* texture, const Rect& rect, const Vector2& pivot, float pixelsPerUnit)
    : texture(texture), rect(rect), pivot(pivot), pixelsPerUnit(pixelsPerUnit > 0 ? pixelsPerUnit : 1) {}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, const Rect& rect,
                                       const Vector2& pivot, float pixelsPerUnit) {
  // The raw pointer is taken here because the move below empties `texture`.
  auto sprite = std::make_shared<Sprite>(texture.get(), rect, pivot, pixelsPerUnit);
  sprite->ownedTexture = std::move(texture);
  return sprite;
}

std::shared_ptr<Sprite> Sprite::Create(Texture* texture, const Rect& rect, const Vector2& pivot,
                                       float pixelsPerUnit) {
  return std::make_shared<Sprite>(texture, rect, pivot, pixelsPerUnit);
}

void Sprite::SetTexture(Texture* value) {
  texture = value;
  if (ownedTexture.get() != value) ownedTexture.reset();
}

Rect Sprite::TextureRect() const {
  if (rect.width > 0 && rect.height > 0) return rect;
  if (!texture) return {};
  return {0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
}

Rect Sprite::UvRect() const {
  Rect r = TextureRect();
  if (!texture || texture->Width() == 0 || texture->Height() == 0) return {0, 0, 1, 1};
  float w = static_cast<float>(texture->Width()), h = static_cast<float>(texture->Height());
  // On a 256-pixel-wide texture, a rect at x 128 with width 64 gives 0.5 and 0.25.
  return {r.x / w, r.y / h, r.width / w, r.height / h};
}

Vector2 Sprite::WorldSize() const {
  Rect r = TextureRect();
  return {r.width / pixelsPerUnit, r.height / pixelsPerUnit};
}

}  // namespace engine
