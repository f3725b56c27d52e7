/*
 * Casts a ray along +z from the screen point, meets the rectangle's plane, and takes the hit into
 * local space to compare it with Rect(). Each test builds on the one before, so a failure passes
 * up as false.
 */
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"

namespace engine::RectTransformUtility {

bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, const Vector2& screenPoint,
                                        Vector3& world) {
  rect.Sync();
  const Transform& t = rect.transform();
  Vector3 normal = t.Rotation() * Vector3::forward;
  Vector3 origin{screenPoint.x, screenPoint.y, 0};
  Vector3 dir = Vector3::forward;
  float denom = Vector3::Dot(dir, normal);
  // The ray runs along the plane, so the division below would blow up; `world` is left untouched.
  if (std::fabs(denom) < 1e-6f) return false;
  // May be negative: a plane behind z = 0 is hit as well.
  float d = Vector3::Dot(t.Position() - origin, normal) / denom;
  world = origin + dir * d;
  return true;
}

bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, const Vector2& screenPoint,
                                        Vector2& local) {
  Vector3 world;
  if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, world)) return false;
  Vector3 p = rect.transform().InverseTransformPoint(world);
  local = {p.x, p.y};
  return std::isfinite(p.x) && std::isfinite(p.y);
}

bool RectangleContainsScreenPoint(const RectTransform& rect, const Vector2& screenPoint) {
  Vector2 local;
  if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, local)) return false;
  Rect r = rect.Rect();
  // Absorbs rounding from the trip through world space, so points on an edge still count.
  constexpr float eps = 1e-4f;
  return local.x >= r.XMin() - eps && local.x <= r.XMax() + eps && local.y >= r.YMin() - eps &&
         local.y <= r.YMax() + eps;
}

Vector2 WorldToScreenPoint(const Vector3& world) { return {world.x, world.y}; }

}  // namespace engine::RectTransformUtility
