/*
 * Turns a sprite into one textured quad for the draw list. Collect and WorldBounds both take their
 * geometry from Corners, so the drawn quad and its bounds come from the same four points. Flipping
 * and tint touch only texture coordinates and colour.
 */
#include "engine/render/SpriteRenderer.h"

#include <utility>

#include "engine/scene/GameObject.h"

namespace engine {

// Needs a non-null sprite, which both callers check first. The pivot is a fraction of the size:
// size (2, 1) with pivot (0.5, 0.5) spans x -1..1 and y -0.5..0.5 before the object's matrix is
// applied.
void SpriteRenderer::Corners(Vector3 (&out)[4]) const {
  Vector2 size = sprite->WorldSize();
  Vector2 pivot = sprite->Pivot();
  float x0 = -pivot.x * size.x, y0 = -pivot.y * size.y;
  float x1 = x0 + size.x, y1 = y0 + size.y;
  const Matrix4x4& m = transform().LocalToWorldMatrix();
  out[0] = m.MultiplyPoint3x4({x0, y0, 0});
  out[1] = m.MultiplyPoint3x4({x0, y1, 0});
  out[2] = m.MultiplyPoint3x4({x1, y1, 0});
  out[3] = m.MultiplyPoint3x4({x1, y0, 0});
}

Bounds SpriteRenderer::WorldBounds() const {
  if (!sprite) return {transform().Position(), {}};
  Vector3 c[4];
  Corners(c);
  // All four corners count, because a rotated sprite can have its extremes at any of them.
  Vector3 lo = Vector3::Min(Vector3::Min(c[0], c[1]), Vector3::Min(c[2], c[3]));
  Vector3 hi = Vector3::Max(Vector3::Max(c[0], c[1]), Vector3::Max(c[2], c[3]));
  return Bounds::FromMinMax(lo, hi);
}

void SpriteRenderer::Collect(DrawList& list) const {
  if (!sprite || !sprite->GetTexture()) return;
  Vector3 c[4];
  Corners(c);
  Rect uv = sprite->UvRect();
  float u0 = uv.x, u1 = uv.x + uv.width, v0 = uv.y, v1 = uv.y + uv.height;
  // Swapping texture coordinates mirrors the image inside an unchanged quad: u 0.25..0.75 becomes
  // 0.75..0.25, while pivot and bounds stay put.
  if (flipX) std::swap(u0, u1);
  if (flipY) std::swap(v0, v1);
  const Material* material = SharedMaterial();
  // Raises an opaque material's queue to the transparent one, since sprites blend; a higher queue
  // is kept.
  int queue = material->RenderQueue() < Material::kTransparentQueue ? Material::kTransparentQueue
                                                                    : material->RenderQueue();
  // Opposite corners average to the quad's centre, wherever the pivot lies.
  size_t run = list.BeginQuads(sprite->GetTexture(), queue, (c[0] + c[2]) * 0.5f);
  list.AddQuad(run, c, color * material->GetColor(), u0, v0, u1, v1);
}

}  // namespace engine
