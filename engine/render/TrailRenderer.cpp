/*
 * Records where an object has been and draws the path as a strip of camera-facing quads.
 * LateUpdate is the only place that adds points, drops expired ones and moves the clock;
 * WorldBounds and Collect just read that state. Ages in a frame are therefore measured at the last
 * LateUpdate.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/render/DefaultTextures.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

namespace engine {

void TrailRenderer::LateUpdate() {
  now = engine::Time::GameTimeAsDouble();
  while (!points.empty() && now - points.front().born >= time) points.pop_front();
  if (!emitting) return;
  Vector3 here = transform().Position();
  // Distance is measured from the last dropped point, not the last frame, so slow movement adds
  // up: at 0.04 per frame and a minimum of 0.1, the third frame (0.12) drops a point.
  if (points.empty() || Vector3::Distance(points.back().position, here) >= minVertexDistance)
    points.push_back({here, now});
}

Bounds TrailRenderer::WorldBounds() const {
  if (points.empty()) return {transform().Position(), {}};
  Vector3 lo = points.front().position, hi = lo;
  for (const auto& p : points) {
    lo = Vector3::Min(lo, p.position);
    hi = Vector3::Max(hi, p.position);
  }
  // Points lie on the ribbon's centre line, so the box grows by half the larger width on each
  // axis.
  float pad = Mathf::Max(startWidth, endWidth) * 0.5f;
  return Bounds::FromMinMax(lo - Vector3::one * pad, hi + Vector3::one * pad);
}

void TrailRenderer::Collect(DrawList& list) const {
  if (points.size() < 2) return;
  const Material* material = SharedMaterial();
  const Texture* texture = material->MainTexture() ? material->MainTexture() : Texture::White();
  int queue = material->RenderQueue() < Material::kTransparentQueue ? Material::kTransparentQueue
                                                                    : material->RenderQueue();
  size_t run = list.BeginQuads(texture, queue, WorldBounds().center, material->Additive());
  // Each point gets a side vector across the ribbon, perpendicular to the trail and to the view ray.
  auto side = [&](size_t i) {
    // Looks towards the next newer point; the newest has none and reuses the segment before it.
    Vector3 along = i + 1 < points.size() ? points[i + 1].position - points[i].position
                                          : points[i].position - points[i - 1].position;
    Vector3 toCamera = list.cameraPosition - points[i].position;
    return Vector3::Cross(along, toCamera).Normalized();
  };
  auto age = [&](size_t i) {
    // A time of 0 counts as fully aged, which avoids dividing by zero.
    return time > 0 ? Mathf::Clamp01(static_cast<float>((now - points[i].born) / time)) : 1;
  };
  Color tint = material->GetColor();
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    // t = 0 at the head (newest point), 1 at the tail.
    float t0 = age(i), t1 = age(i + 1);
    Vector3 s0 = side(i) * (Mathf::Lerp(startWidth, endWidth, t0) * 0.5f);
    // The next quad computes the same side vector for this shared point, so neighbouring quads
    // meet without a gap. Widths 1 and 0 at age 0.5 give a half width of 0.25.
    Vector3 s1 = side(i + 1) * (Mathf::Lerp(startWidth, endWidth, t1) * 0.5f);
    const Vector3& a = points[i].position;
    const Vector3& b = points[i + 1].position;
    Vector3 corners[4] = {a - s0, b - s1, b + s1, a + s0};
    // One colour per quad, taken at the mean age of its two ends: 0.6 and 0.4 blend at 0.5.
    Color c = Color::Lerp(startColor, endColor, (t0 + t1) * 0.5f) * tint;
    list.AddQuad(run, corners, c, t0, 0, t1, 1);
  }
}

}  // namespace engine
