#pragma once
// Conversions between screen points (pixels, origin bottom left) and rectangles of overlay
// canvases, whose world space is the screen.
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"

namespace engine {

class RectTransform;

namespace RectTransformUtility {
// The point where the screen ray meets the rectangle's plane, in its local space; false when the
// rectangle is seen edge-on.
bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, const Vector2& screenPoint,
                                        Vector2& local);
bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, const Vector2& screenPoint,
                                        Vector3& world);
// Edges count as inside.
bool RectangleContainsScreenPoint(const RectTransform& rect, const Vector2& screenPoint);
Vector2 WorldToScreenPoint(const Vector3& world);
}  // namespace RectTransformUtility

}  // namespace engine
