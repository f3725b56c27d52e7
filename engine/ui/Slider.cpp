/*
 * Converts between a value, its 0..1 fraction and positions on screen. A pointer position becomes
 * a fraction of the track, then a value, and ends in Set, as the other changes do once Awake has
 * run. Set clamps, ignores what changes nothing, moves the visuals and only then notifies. The
 * visuals take the way back, from value to fraction to anchors.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

namespace {
// The result indexes a Vector2: 0 for x, 1 for y.
int AxisOf(Slider::Direction d) {
  return d == Slider::Direction::LeftToRight || d == Slider::Direction::RightToLeft ? 0 : 1;
}
bool Reversed(Slider::Direction d) {
  return d == Slider::Direction::RightToLeft || d == Slider::Direction::TopToBottom;
}
}  // namespace

float Slider::Clamp(float v) const {
  // Sorting the limits lets a slider have its minimum above its maximum.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = Mathf::Clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

float Slider::NormalizedValue() const {
  // An empty range has no meaningful fraction, so it counts as 0.
  if (Mathf::Approximately(minValue, maxValue)) return 0;
  return Mathf::InverseLerp(minValue, maxValue, value);
}

void Slider::SetNormalizedValue(float v) { SetValue(Mathf::Lerp(minValue, maxValue, v)); }

void Slider::SetMinValue(float v) {
  minValue = v;
  Set(value, true);
  // Set returns early when the value still fits, yet its fraction has moved: 6 in 0..10 sits at
  // 0.6, and at 0.5 once the minimum is 2.
  UpdateVisuals();
}
void Slider::SetMaxValue(float v) {
  maxValue = v;
  Set(value, true);
  UpdateVisuals();
}
void Slider::SetWholeNumbers(bool v) {
  wholeNumbers = v;
  Set(value, true);
  UpdateVisuals();
}
void Slider::SetDirection(Direction v) {
  direction = v;
  UpdateVisuals();
}
void Slider::SetFillRect(RectTransform* v) {
  fillRect = v;
  UpdateVisuals();
}
void Slider::SetHandleRect(RectTransform* v) {
  handleRect = v;
  UpdateVisuals();
}

void Slider::Awake() {
  Selectable::Awake();
  // A loaded value may lie outside the limits; it is corrected here without notifying.
  value = Clamp(value);
  UpdateVisuals();
}

void Slider::Set(float v, bool notify) {
  float clamped = Clamp(v);
  // Compared after clamping, so setting 12 and then 15 on a 0..10 slider notifies once, with 10.
  if (clamped == value) return;
  value = clamped;
  UpdateVisuals();
  if (notify) {
    // A listener may destroy this slider, so the handler list is touched only if the reference
    // still holds.
    Ref<Slider> self = this;
    onValueChanged.Invoke(value);
    if (self) MessageBinding::InvokeAll(onValueChangedHandlers, MessageArg(value));
  }
}

// Only anchors along the slider's axis change. At a fraction of 0.25 the fill spans 0 to 0.25 and
// the handle sits at 0.25; reversed, they are 0.75 to 1 and 0.75.
void Slider::UpdateVisuals() {
  int axis = AxisOf(direction);
  float n = NormalizedValue();
  if (RectTransform* fill = fillRect.get()) {
    Vector2 min = fill->AnchorMin(), max = fill->AnchorMax();
    if (Reversed(direction)) {
      min[axis] = 1 - n;
      max[axis] = 1;
    } else {
      min[axis] = 0;
      max[axis] = n;
    }
    fill->SetAnchorsAndPivot(min, max, fill->Pivot());
  }
  if (RectTransform* handle = handleRect.get()) {
    Vector2 min = handle->AnchorMin(), max = handle->AnchorMax();
    min[axis] = max[axis] = Reversed(direction) ? 1 - n : n;
    handle->SetAnchorsAndPivot(min, max, handle->Pivot());
  }
}

void Slider::SetFromPointer(const PointerEventData& data) {
  // Along the area the fill or the handle moves in.
  RectTransform* area = nullptr;
  if (RectTransform* h = handleRect.get()) area = h->ParentRect();
  if (!area)
    if (RectTransform* f = fillRect.get()) area = f->ParentRect();
  if (!area) area = gameObject().GetComponent<RectTransform>();
  Vector2 local;
  if (!area || !RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, data.position, local)) return;
  engine::Rect r = area->Rect();
  int axis = AxisOf(direction);
  float size = axis == 0 ? r.width : r.height;
  if (size <= 0) return;
  // With an area starting at x = -100 and 200 wide, a local x of 50 gives (50 + 100) / 200 = 0.75,
  // or 0.25 when reversed. Positions beyond the ends stop at 0 or 1.
  float t = Mathf::Clamp01((local[axis] - (axis == 0 ? r.x : r.y)) / size);
  SetNormalizedValue(Reversed(direction) ? 1 - t : t);
}

void Slider::OnPointerDown(PointerEventData& data) {
  // The base records the press before the check, so the flag is right even on a disabled slider.
  Selectable::OnPointerDown(data);
  if (data.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
  SetFromPointer(data);
}

void Slider::OnDrag(PointerEventData& data) {
  if (data.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
  SetFromPointer(data);
}

void Slider::OnInitializePotentialDrag(PointerEventData& data) { data.useDragThreshold = false; }

}  // namespace engine
