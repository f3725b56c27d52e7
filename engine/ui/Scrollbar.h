/*
 * Both public value setters funnel into one private Set and differ only in the notify flag.
 * Pointer input arrives through the two drag handlers, with the value from the start of a drag
 * kept in its own member. Fields adds this widget's settings to those of the base class.
 */
#pragma once
// A handle of a relative size moving along a track; its value (0..1, optionally in steps) follows
// drags and drives scroll areas.
#include <vector>

#include "engine/base/Event.h"
#include "engine/tween/MessageBinding.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Scrollbar : public Selectable, public IBeginDragHandler, public IDragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  Event<float> onValueChanged;
  // Filled through Fields, whereas the event above can only get its listeners from code.
  std::vector<MessageBinding> onValueChangedHandlers;

  float Value() const { return value; }
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  float Size() const { return size; }
  void SetSize(float v);
  int NumberOfSteps() const { return steps; }
  void SetNumberOfSteps(int v);
  Direction GetDirection() const { return direction; }
  void SetDirection(Direction v);
  RectTransform* HandleRect() const { return handleRect.get(); }
  void SetHandleRect(RectTransform* v);

  void Awake() override;
  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;

  template <class V>
  void Fields(V& v) {
    Selectable::Fields(v);
    v("handleRect", handleRect);
    v("direction", direction);
    v("value", value);
    v("size", size);
    v("numberOfSteps", steps);
    // This key stands for the handler list; the Event member of the same name is not visited.
    v("onValueChanged", onValueChangedHandlers);
  }

 private:
  void Set(float v, bool notify);
  float Stepped(float v) const;
  void UpdateVisuals();

  Ref<RectTransform> handleRect;
  Direction direction = Direction::LeftToRight;
  float value = 0;
  float size = 0.2f;
  int steps = 0;
  // Belongs to a running drag, so it is left out of Fields.
  float dragStartValue = 0;
};

template <>
struct EnumNames<Scrollbar::Direction> {
  // Listed in enumerator order: BottomToTop has the value 2 and is entry 2 here, so a new
  // direction has to go into both lists at the same place.
  static constexpr std::string_view names[] = {"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"};
};

}  // namespace engine
