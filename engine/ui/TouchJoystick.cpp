/*
 * Converts one pointer's position into a handle offset and two axis values. The first pointer
 * pressed owns the stick until it lifts or the stick is disabled, and events from others are
 * ignored. Follow does the geometry, and each new value passes through Write, which keeps the
 * stored value and the axes in step.
 */
#include "engine/ui/TouchJoystick.h"

#include <algorithm>
#include <cmath>

#include "engine/input/CrossPlatformInputManager.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

void TouchJoystick::OnEnable() { Write({}); }

void TouchJoystick::OnDisable() {
  pointer = kNone;
  Write({});
  if (RectTransform* h = handle.get()) h->SetAnchoredPosition({});
}

void TouchJoystick::OnPointerDown(PointerEventData& data) {
  if (pointer != kNone) return;
  pointer = data.pointerId;
  Follow(data.position);
}

void TouchJoystick::OnInitializePotentialDrag(PointerEventData& data) {
  // The stick moves from the first pixel, not after the drag threshold.
  if (data.pointerId == pointer) data.useDragThreshold = false;
}

void TouchJoystick::OnDrag(PointerEventData& data) {
  if (data.pointerId == pointer) Follow(data.position);
}

void TouchJoystick::OnPointerUp(PointerEventData& data) {
  if (data.pointerId != pointer) return;
  pointer = kNone;
  if (RectTransform* h = handle.get()) h->SetAnchoredPosition({});
  Write({});
}

void TouchJoystick::Follow(const Vector2& screenPoint) {
  auto* rect = GetComponent<RectTransform>();
  Vector2 local;
  // If the point cannot be mapped, the handle and the axes keep their last values.
  if (!rect || !RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, screenPoint, local)) return;
  Vector2 offset = local - rect->Rect().Center();
  if (axesToUse == AxisOption::OnlyHorizontal) offset.y = 0;
  if (axesToUse == AxisOption::OnlyVertical) offset.x = 0;
  // The floor keeps the divisions below finite when movementRange is zero or negative.
  float range = std::max(movementRange, 1e-3f);
  float length = offset.Magnitude();
  // Scaling the whole vector keeps its direction: with a range of 100, (120, 160) has length 200
  // and becomes (60, 80).
  if (length > range) offset = offset * (range / length);
  if (RectTransform* h = handle.get()) h->SetAnchoredPosition(offset);
  Vector2 v = offset * (1 / range);
  float m = v.Magnitude();
  // The upper limit keeps 1 - dz above zero. With a dead zone of 0.1, a deflection of 0.55 is
  // written as 0.45 / 0.9 = 0.5.
  float dz = std::clamp(deadZone, 0.0f, 0.99f);
  // Rescaled past the dead zone so the stick still reaches full deflection at the rim.
  Write(m <= dz ? Vector2{} : v * (((m - dz) / (1 - dz)) / m));
}

void TouchJoystick::Write(const Vector2& v) {
  value = v;
  if (axesToUse != AxisOption::OnlyVertical) CrossPlatformInputManager::SetAxis(horizontalAxisName, v.x);
  if (axesToUse != AxisOption::OnlyHorizontal) CrossPlatformInputManager::SetAxis(verticalAxisName, v.y);
}

}  // namespace engine
