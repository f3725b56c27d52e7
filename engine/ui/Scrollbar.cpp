/*
 * Holds a value from 0 to 1 and shows it by anchoring the handle inside its parent, the track.
 * Changes go through Set, which snaps to steps, moves the handle and tells listeners; dragging
 * turns pointer travel into a value relative to the one at the drag's start.
 */
#include "engine/ui/Scrollbar.h"

#include <cmath>

#include "engine/ui/PointerEventData.h"

namespace engine {

namespace {
int AxisOf(Scrollbar::Direction d) {
  return d == Scrollbar::Direction::LeftToRight || d == Scrollbar::Direction::RightToLeft ? 0 : 1;
}
bool Reversed(Scrollbar::Direction d) {
  return d == Scrollbar::Direction::RightToLeft || d == Scrollbar::Direction::TopToBottom;
}
}  // namespace

float Scrollbar::Stepped(float v) const {
  v = Mathf::Clamp01(v);
  // With 5 steps, 0.3 becomes round(1.2) / 4 = 0.25. One step or fewer means continuous.
  if (steps > 1) v = std::round(v * (steps - 1)) / (steps - 1);
  return v;
}

void Scrollbar::SetSize(float v) {
  size = Mathf::Clamp01(v);
  UpdateVisuals();
}
void Scrollbar::SetNumberOfSteps(int v) {
  steps = v;
  Set(value, true);
}
void Scrollbar::SetDirection(Direction v) {
  direction = v;
  UpdateVisuals();
}
void Scrollbar::SetHandleRect(RectTransform* v) {
  handleRect = v;
  UpdateVisuals();
}

void Scrollbar::Awake() {
  Selectable::Awake();
  value = Stepped(value);
  UpdateVisuals();
}

void Scrollbar::Set(float v, bool notify) {
  float s = Stepped(v);
  // Ends the echo when a listener sets the same value again.
  if (s == value) return;
  value = s;
  UpdateVisuals();
  if (notify) {
    // A listener may destroy this bar; the reference shows whether members can still be used.
    Ref<Scrollbar> self = this;
    onValueChanged.Invoke(value);
    if (self) MessageBinding::InvokeAll(onValueChangedHandlers, MessageArg(value));
  }
}

void Scrollbar::UpdateVisuals() {
  RectTransform* handle = handleRect.get();
  if (!handle) return;
  int axis = AxisOf(direction);
  float v = Reversed(direction) ? 1 - value : value;
  Vector2 min = handle->AnchorMin(), max = handle->AnchorMax();
  // Value 0.5 and size 0.4 give anchors 0.3 and 0.7.
  min[axis] = v * (1 - size);
  max[axis] = min[axis] + size;
  handle->SetAnchorsAndPivot(min, max, handle->Pivot());
}

void Scrollbar::OnBeginDrag(PointerEventData&) { dragStartValue = value; }

void Scrollbar::OnDrag(PointerEventData& data) {
  RectTransform* handle = handleRect.get();
  RectTransform* track = handle ? handle->ParentRect() : nullptr;
  if (!track || !IsInteractable()) return;
  int axis = AxisOf(direction);
  engine::Rect r = track->Rect();
  // The distance the handle can travel; zero when it fills the track.
  float free = (axis == 0 ? r.width : r.height) * (1 - size);
  if (free <= 0) return;
  Vector2 moved = data.position - data.pressPosition;
  float scale = track->transform().LossyScale()[axis];
  // Screen pixels to track units, then to a share of the travel.
  float d = moved[axis] / (scale != 0 ? scale : 1) / free;
  SetValue(dragStartValue + (Reversed(direction) ? -d : d));
}

}  // namespace engine
