/*
 * Settings, drag state and cached boxes of a scroll area. Between OnBeginDrag and OnEndDrag the
 * drag handlers place the content; LateUpdate measures the drag's speed, and after release uses it
 * to move the content on. Scrollbars work both ways: they are subscribed to while the component is
 * enabled, and are set from the content's position when it changes.
 */
#pragma once
// Scrolls a content rectangle inside a viewport by dragging. Past the content's edges it moves
// freely (unrestricted), stretches and springs back (elastic) or stops (clamped); after a drag it
// glides on with its velocity decaying by `decelerationRate` per second. Runs on real time in
// LateUpdate. Normalized positions: 0 = left/bottom, 1 = right/top.
#include "engine/base/Event.h"
#include "engine/base/Vector2.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/FieldJson.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"

namespace engine {

class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  // Raised from LateUpdate with the normalized position, not by the setters, so several moves
  // within a frame give one event.
  Event<Vector2> onValueChanged;

  RectTransform* Content() const { return content.get(); }
  void SetContent(RectTransform* value) { content = value; }
  // The viewport, or the scroll area's own rectangle.
  RectTransform* Viewport() const;
  void SetViewport(RectTransform* value) { viewport = value; }
  bool Horizontal() const { return horizontal; }
  void SetHorizontal(bool value) { horizontal = value; }
  bool Vertical() const { return vertical; }
  void SetVertical(bool value) { vertical = value; }
  MovementType GetMovementType() const { return movementType; }
  void SetMovementType(MovementType value) { movementType = value; }
  float Elasticity() const { return elasticity; }
  void SetElasticity(float value) { elasticity = value; }
  bool Inertia() const { return inertia; }
  void SetInertia(bool value) { inertia = value; }
  float DecelerationRate() const { return decelerationRate; }
  void SetDecelerationRate(float value) { decelerationRate = value; }
  const Vector2& Velocity() const { return velocity; }
  // In anchored position units per second. With inertia off, the next LateUpdate outside a drag
  // clears it, unless the elastic spring is at work on that axis.
  void SetVelocity(const Vector2& value) { velocity = value; }
  void StopMovement() { velocity = {}; }
  bool IsDragging() const { return dragging; }
  void SetHorizontalScrollbar(Scrollbar* value);
  void SetVerticalScrollbar(Scrollbar* value);

  // Measures the boxes afresh, so it is right straight after a move, at the cost of the corner
  // transforms on each call.
  Vector2 NormalizedPosition() const;
  void SetNormalizedPosition(const Vector2& value);
  float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
  void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
  float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
  void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }
  // `axis` is 0 for horizontal, 1 for vertical. The value isn't clamped: beyond 0 to 1 the content
  // is put past its edge.
  void SetNormalizedPosition(float value, int axis);

  void OnInitializePotentialDrag(PointerEventData& data) override;
  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnEndDrag(PointerEventData& data) override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  template <class V>
  void Fields(V& v) {
    // These are the settings; velocity, drag state and cached boxes are left out and start from
    // their defaults.
    v("content", content);
    v("viewport", viewport);
    v("horizontal", horizontal);
    v("vertical", vertical);
    v("movementType", movementType);
    v("elasticity", elasticity);
    v("inertia", inertia);
    v("decelerationRate", decelerationRate);
    v("horizontalScrollbar", horizontalScrollbar);
    v("verticalScrollbar", verticalScrollbar);
  }

 private:
  // An upright box in the viewport's local space.
  struct Bounds2 {
    Vector2 min, max;
    Vector2 Size() const { return max - min; }
    bool operator==(const Bounds2& o) const { return min == o.min && max == o.max; }
  };
  void UpdateBounds() const;
  Vector2 Offset(const Vector2& delta) const;
  void SetContentAnchoredPosition(Vector2 position);
  void UpdateScrollbars();
  void Follow(Ref<Scrollbar>& bar, Subscription& sub, int axis);

  Ref<RectTransform> content;
  Ref<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  // Smoothing time of the spring back, in seconds; larger is slower.
  float elasticity = 0.1f;
  bool inertia = true;
  // The share of velocity left after one second; nearer 1 glides longer.
  float decelerationRate = 0.135f;
  Ref<Scrollbar> horizontalScrollbar;
  Ref<Scrollbar> verticalScrollbar;

  Vector2 velocity;
  bool dragging = false;
  // Both set by OnBeginDrag: the pointer in the viewport's local space and the content's anchored
  // position.
  Vector2 pointerStart;
  Vector2 contentStart;
  // Mutable because const queries refresh them through UpdateBounds.
  mutable Bounds2 view, bounds;
  // The state at the last onValueChanged; LateUpdate reports again when the current one differs.
  Bounds2 prevView, prevBounds;
  Vector2 prevPosition;
  bool hasPrev = false;
  // True while UpdateScrollbars sets the bars, so their events are ignored.
  bool updatingBars = false;
  Subscription hBarSub, vBarSub;
};

template <>
struct EnumNames<ScrollRect::MovementType> {
  // Kept in the order of the enumerators.
  static constexpr std::string_view names[] = {"Unrestricted", "Elastic", "Clamped"};
};

}  // namespace engine
