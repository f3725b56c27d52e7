/*
 * Moves the content by changing its anchored position, from three sides: drag events, scrollbar or
 * caller requests for a normalized position, and LateUpdate, which springs, glides and clamps. All
 * of them measure with `view` and `bounds`, two boxes in the viewport's local space that
 * UpdateBounds refreshes and that go stale once the content moves. LateUpdate ends by comparing
 * with the last reported state, then updates the bars and raises onValueChanged.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Scrollbar.h"

namespace engine {

namespace {
// How far an overstretched content moves for a drag beyond the edge: less the further it goes.
float RubberDelta(float over, float viewSize) {
  if (viewSize <= 0) return 0;
  // Approaches viewSize as `over` grows. For over 100 and view 200: 100 * 0.55 / 200 = 0.275, and
  // (1 - 1 / 1.275) * 200 is about 43.
  return (1 - 1 / (std::fabs(over) * 0.55f / viewSize + 1)) * viewSize * Mathf::Sign(over);
}
}  // namespace

RectTransform* ScrollRect::Viewport() const {
  if (RectTransform* v = viewport.get()) return v;
  return gameObject().GetComponent<RectTransform>();
}

void ScrollRect::UpdateBounds() const {
  RectTransform* vp = Viewport();
  RectTransform* c = content.get();
  if (!vp) return;
  engine::Rect r = vp->Rect();
  view = {{r.XMin(), r.YMin()}, {r.XMax(), r.YMax()}};
  if (!c) {
    bounds = view;
    return;
  }
  auto corners = c->GetWorldCorners();
  // Taking the extremes of all four corners gives an upright box even when the content is rotated
  // or scaled.
  Vector2 lo{Mathf::Infinity, Mathf::Infinity}, hi{-Mathf::Infinity, -Mathf::Infinity};
  for (auto& w : corners) {
    Vector3 p = vp->transform().InverseTransformPoint(w);
    lo = Vector2::Min(lo, {p.x, p.y});
    hi = Vector2::Max(hi, {p.x, p.y});
  }
  // Content smaller than the view counts as filling it, around the content's pivot.
  Vector2 excess = view.Size() - (hi - lo);
  Vector2 pivot = c->Pivot();
  for (int a = 0; a < 2; ++a)
    if (excess[a] > 0) {
      // The pivot decides which side is padded: content 120 high in a view of 200 with pivot y 1
      // gets all 80 below it, so it rests at the top.
      lo[a] -= excess[a] * pivot[a];
      hi[a] += excess[a] * (1 - pivot[a]);
    }
  bounds = {lo, hi};
}

// Returns the correction that closes a gap between the view's edge and the content once moved by
// `delta`. View 0 to 200, content 0 to 500, delta 30: the left edge lands at 30, so the result is
// -30. The content box is padded to at least the view's size, so one side per axis is enough.
Vector2 ScrollRect::Offset(const Vector2& delta) const {
  Vector2 offset;
  if (movementType == MovementType::Unrestricted) return offset;
  Vector2 lo = bounds.min + delta, hi = bounds.max + delta;
  if (horizontal) {
    if (lo.x > view.min.x)
      offset.x = view.min.x - lo.x;
    else if (hi.x < view.max.x)
      offset.x = view.max.x - hi.x;
  }
  if (vertical) {
    if (hi.y < view.max.y)
      offset.y = view.max.y - hi.y;
    else if (lo.y > view.min.y)
      offset.y = view.min.y - lo.y;
  }
  return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
  RectTransform* c = content.get();
  if (!c) return;
  Vector2 now = c->AnchoredPosition();
  if (!horizontal) position.x = now.x;
  if (!vertical) position.y = now.y;
  if (position.x != now.x || position.y != now.y) {
    c->SetAnchoredPosition(position);
    UpdateBounds();
  }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& data) {
  // Stops a glide at the press, before any drag begins.
  if (data.button == PointerEventData::InputButton::Left) velocity = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
  RectTransform* vp = Viewport();
  if (data.button != PointerEventData::InputButton::Left || !IsActiveAndEnabled() || !vp || !content) return;
  UpdateBounds();
  // Measured in the viewport's space, which stays put while the content moves under the pointer.
  RectTransformUtility::ScreenPointToLocalPointInRectangle(*vp, data.position, pointerStart);
  contentStart = content->AnchoredPosition();
  dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
  RectTransform* vp = Viewport();
  if (!dragging || data.button != PointerEventData::InputButton::Left || !IsActiveAndEnabled() || !vp) return;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*vp, data.position, local)) return;
  UpdateBounds();
  // Worked out from the drag's start, not from the last event, so clamping and rubber resistance
  // don't build up.
  Vector2 position = contentStart + (local - pointerStart);
  Vector2 offset = Offset(position - content->AnchoredPosition());
  position += offset;
  if (movementType == MovementType::Elastic) {
    Vector2 size = view.Size();
    // The position now sits at the edge; subtracting the damped correction lets it overshoot.
    // Dragged 100 too far in a view of 200, it ends about 43 past.
    for (int a = 0; a < 2; ++a)
      if (offset[a] != 0) position[a] -= RubberDelta(offset[a], size[a]);
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& data) {
  if (data.button == PointerEventData::InputButton::Left) dragging = false;
}

void ScrollRect::OnEnable() {
  Follow(horizontalScrollbar, hBarSub, 0);
  Follow(verticalScrollbar, vBarSub, 1);
}

void ScrollRect::OnDisable() {
  dragging = false;
  velocity = {};
  hBarSub.Reset();
  vBarSub.Reset();
}

void ScrollRect::Follow(Ref<Scrollbar>& bar, Subscription& sub, int axis) {
  // Dropped before the null check, so replacing a bar with null also stops listening to the old
  // one.
  sub.Reset();
  if (Scrollbar* b = bar.get())
    sub = b->onValueChanged.Subscribe([this, axis](float v) {
      if (!updatingBars) SetNormalizedPosition(v, axis);
    });
}

void ScrollRect::SetHorizontalScrollbar(Scrollbar* value) {
  horizontalScrollbar = value;
  // While disabled the bar is just stored; OnEnable subscribes to it.
  if (IsActiveAndEnabled()) Follow(horizontalScrollbar, hBarSub, 0);
}

void ScrollRect::SetVerticalScrollbar(Scrollbar* value) {
  verticalScrollbar = value;
  if (IsActiveAndEnabled()) Follow(verticalScrollbar, vBarSub, 1);
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content.get();
  if (!c) return;
  UpdateBounds();
  float dt = Time::UnscaledDeltaTime();
  Vector2 offset = Offset({});
  if (dt > 0 && !dragging && (offset != Vector2::zero || velocity != Vector2::zero)) {
    Vector2 position = c->AnchoredPosition();
    for (int a = 0; a < 2; ++a) {
      if (!(a == 0 ? horizontal : vertical)) {
        velocity[a] = 0;
        continue;
      }
      if (movementType == MovementType::Elastic && offset[a] != 0) {
        float speed = velocity[a];
        // The target is the edge itself; SmoothDamp carries the speed from frame to frame through
        // `speed`.
        position[a] =
            Mathf::SmoothDamp(position[a], position[a] + offset[a], speed, elasticity, Mathf::Infinity, dt);
        if (std::fabs(speed) < 1) speed = 0;
        velocity[a] = speed;
      } else if (inertia) {
        // The power makes the decay independent of the frame rate: at 0.135, a speed of 1000 is
        // 135 after one second, however many frames that took.
        velocity[a] *= std::pow(decelerationRate, dt);
        // Without a cutoff the decay would drag on and keep the content creeping.
        if (std::fabs(velocity[a]) < 1) velocity[a] = 0;
        position[a] += velocity[a] * dt;
      } else {
        velocity[a] = 0;
      }
    }
    if (movementType == MovementType::Clamped) position += Offset(position - c->AnchoredPosition());
    SetContentAnchoredPosition(position);
  }
  if (dragging && inertia && dt > 0) {
    // Follows the drag's recent speed for the glide after release. Holding still pulls it toward
    // zero, so a pause before letting go weakens the glide.
    Vector2 moved = (c->AnchoredPosition() - prevPosition) / dt;
    velocity = Vector2::Lerp(velocity, moved, dt * 10);
  }
  Vector2 now = c->AnchoredPosition();
  if (!hasPrev || !(view == prevView) || !(bounds == prevBounds) || now != prevPosition) {
    UpdateScrollbars();
    // `now` was read before the listeners run, so one that moves the content causes another report
    // on the next frame.
    onValueChanged.Invoke(NormalizedPosition());
    prevView = view;
    prevBounds = bounds;
    prevPosition = now;
    hasPrev = true;
  }
}

void ScrollRect::UpdateScrollbars() {
  // Setting a bar's value can raise the event Follow listens to; the flag keeps that from moving
  // the content back.
  updatingBars = true;
  Vector2 n = NormalizedPosition();
  Vector2 viewSize = view.Size(), contentSize = bounds.Size();
  if (Scrollbar* h = horizontalScrollbar.get()) {
    h->SetSize(contentSize.x > 0 ? Mathf::Clamp01(viewSize.x / contentSize.x) : 1);
    h->SetValue(n.x);
  }
  if (Scrollbar* v = verticalScrollbar.get()) {
    v->SetSize(contentSize.y > 0 ? Mathf::Clamp01(viewSize.y / contentSize.y) : 1);
    v->SetValue(n.y);
  }
  updatingBars = false;
}

Vector2 ScrollRect::NormalizedPosition() const {
  UpdateBounds();
  Vector2 out;
  for (int a = 0; a < 2; ++a) {
    float hidden = bounds.Size()[a] - view.Size()[a];
    // Nothing to scroll, and dividing by `hidden` would be meaningless.
    if (hidden <= 0.001f)
      out[a] = view.min[a] > bounds.min[a] ? 1.0f : 0.0f;
    else
      out[a] = (view.min[a] - bounds.min[a]) / hidden;
  }
  return out;
}

void ScrollRect::SetNormalizedPosition(const Vector2& value) {
  SetNormalizedPosition(value.x, 0);
  SetNormalizedPosition(value.y, 1);
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
  RectTransform* c = content.get();
  if (!c) return;
  UpdateBounds();
  float hidden = bounds.Size()[axis] - view.Size()[axis];
  // Inverse of NormalizedPosition: with view.min 0 and 300 hidden, 0.5 puts the content's minimum
  // at -150.
  float wantMin = view.min[axis] - value * hidden;
  float shift = wantMin - bounds.min[axis];
  // Skipping tiny shifts keeps rounding from stopping a glide.
  if (std::fabs(shift) > 0.01f) {
    Vector2 p = c->AnchoredPosition();
    p[axis] += shift;
    c->SetAnchoredPosition(p);
    velocity[axis] = 0;
    UpdateBounds();
  }
}

}  // namespace engine
