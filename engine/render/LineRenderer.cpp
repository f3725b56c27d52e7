/*
 * Turns a list of points into one camera-facing quad per segment and adds them to a DrawList.
 * Bounds and quads both read points through WorldPoint, so they agree on whether the points are
 * local or in world space. The public accessors tolerate a bad index; WorldPoint needs a valid
 * one.
 */
#include "engine/render/LineRenderer.h"

#include "engine/scene/GameObject.h"

namespace engine {

Vector3 LineRenderer::GetPosition(int index) const {
  return index >= 0 && index < PositionCount() ? positions[static_cast<size_t>(index)] : Vector3::zero;
}

void LineRenderer::SetPosition(int index, const Vector3& position) {
  if (index >= 0 && index < PositionCount()) positions[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::WorldPoint(size_t i) const {
  return useWorldSpace ? positions[i] : transform().TransformPoint(positions[i]);
}

Bounds LineRenderer::WorldBounds() const {
  if (positions.empty()) return {transform().Position(), {}};
  Vector3 lo = WorldPoint(0), hi = lo;
  for (size_t i = 1; i < positions.size(); ++i) {
    Vector3 p = WorldPoint(i);
    lo = Vector3::Min(lo, p);
    hi = Vector3::Max(hi, p);
  }
  float pad = Mathf::Max(startWidth, endWidth) * 0.5f;
  return Bounds::FromMinMax(lo - Vector3::one * pad, hi + Vector3::one * pad);
}

void LineRenderer::Collect(DrawList& list) const {
  // Two points are the least that form a segment, and they keep the divisor n - 1 in t above zero.
  if (positions.size() < 2 || list.shadowPass) return;
  const Material* material = SharedMaterial();
  const Texture* texture = material->MainTexture() ? material->MainTexture() : Texture::White();
  // An opaque material's queue of 2000 is raised to 3000, while 3100 stays as it is.
  int queue = material->RenderQueue() < Material::kTransparentQueue ? Material::kTransparentQueue
                                                                    : material->RenderQueue();
  size_t run = list.BeginQuads(texture, queue, WorldBounds().center, additive || material->Additive());
  Color tint = material->GetColor();
  size_t n = positions.size();
  auto t = [&](size_t i) { return static_cast<float>(i) / static_cast<float>(n - 1); };
  auto side = [&](size_t i, const Vector3& p) {
    // The last point has no successor, so it takes the direction of the segment before it.
    Vector3 along = i + 1 < n ? WorldPoint(i + 1) - p : p - WorldPoint(i - 1);
    Vector3 s = Vector3::Cross(along, list.cameraPosition - p).Normalized();
    return s * (Mathf::Lerp(startWidth, endWidth, t(i)) * 0.5f);
  };
  Vector3 a = WorldPoint(0);
  Vector3 sa = side(0, a);
  for (size_t i = 0; i + 1 < n; ++i) {
    Vector3 b = WorldPoint(i + 1);
    Vector3 sb = side(i + 1, b);
    Vector3 corners[4] = {a - sa, b - sb, b + sb, a + sa};
    // With three points, the first quad spans u 0 to 0.5 and takes the single colour at 0.25.
    list.AddQuad(run, corners, Color::Lerp(startColor, endColor, (t(i) + t(i + 1)) * 0.5f) * tint, t(i), 0,
                 t(i + 1), 1);
    // Sharing this edge with the next quad leaves no gap at the joint.
    a = b;
    sa = sb;
  }
}

}  // namespace engine
