/*
 * Stores the value in the units of its limits; the 0..1 fraction is computed on request and never
 * kept. The setters that change the range or the rounding pass the current value through Set
 * again, so they can alter it and notify. Direction and rectangles affect only how the value is
 * shown and how the pointer is read.
 */
#pragma once
// A value between a minimum and a maximum (optionally whole numbers), shown by a fill rectangle
// and a handle and set by pressing or dragging along its direction.
#include <vector>

#include "engine/base/Event.h"
#include "engine/tween/MessageBinding.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  Event<float> onValueChanged;
  std::vector<MessageBinding> onValueChangedHandlers;

  float Value() const { return value; }
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  // Gives 0.5 for a value of 15 between 10 and 20, and 0 when both limits are equal.
  float NormalizedValue() const;
  void SetNormalizedValue(float v);
  float MinValue() const { return minValue; }
  // Pulls a value that falls outside the new range to its edge and notifies listeners of that
  // change.
  void SetMinValue(float v);
  float MaxValue() const { return maxValue; }
  void SetMaxValue(float v);
  bool WholeNumbers() const { return wholeNumbers; }
  void SetWholeNumbers(bool v);
  Direction GetDirection() const { return direction; }
  void SetDirection(Direction v);
  RectTransform* FillRect() const { return fillRect.get(); }
  void SetFillRect(RectTransform* v);
  RectTransform* HandleRect() const { return handleRect.get(); }
  void SetHandleRect(RectTransform* v);

  void Awake() override;
  void OnPointerDown(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnInitializePotentialDrag(PointerEventData& data) override;

  template <class V>
  void Fields(V& v) {
    Selectable::Fields(v);
    v("fillRect", fillRect);
    v("handleRect", handleRect);
    v("direction", direction);
    v("minValue", minValue);
    v("maxValue", maxValue);
    v("wholeNumbers", wholeNumbers);
    v("value", value);
    // Visits the handler list under the name of the event; listeners added to the Event itself are
    // not covered.
    v("onValueChanged", onValueChangedHandlers);
  }

 private:
  void Set(float v, bool notify);
  float Clamp(float v) const;
  void UpdateVisuals();
  void SetFromPointer(const PointerEventData& data);

  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  Direction direction = Direction::LeftToRight;
  // The two limits may be in either order, as Clamp sorts them.
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  // Within the limits once Awake or Set has run; before that it may be any loaded number.
  float value = 0;
};

template <>
struct EnumNames<Slider::Direction> {
  static constexpr std::string_view names[] = {"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"};
};

}  // namespace engine
