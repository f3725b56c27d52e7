#pragma once
// A look pad: dragging a finger (or the mouse) over its rectangle writes the frame's movement to
// two virtual axes ("Mouse X"/"Mouse Y" by default) as pixels × `sensitivity`, the same scale the
// mouse axes use. The value holds from the frame's UI events until the next frame's input poll and
// is 0 in a frame without movement, so a resting finger does not keep turning the view. One
// pointer drives it at a time.
#include <string>

#include "engine/base/Event.h"
#include "engine/base/Vector2.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/EventInterfaces.h"

namespace engine {

class TouchPad : public Behaviour,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IInitializePotentialDragHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
 public:
  // This frame's value as written.
  Vector2 Value() const { return value; }
  bool Engaged() const { return pointer != kNone; }

  void OnEnable() override;
  void OnDisable() override;
  void OnPointerDown(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;
  void OnInitializePotentialDrag(PointerEventData& data) override;
  void OnBeginDrag(PointerEventData&) override {}
  void OnDrag(PointerEventData& data) override;
  void OnEndDrag(PointerEventData&) override {}

  template <class V>
  void Fields(V& v) {
    v("horizontalAxisName", horizontalAxisName);
    v("verticalAxisName", verticalAxisName);
    v("sensitivity", sensitivity);
  }

  std::string horizontalAxisName = "Mouse X";
  std::string verticalAxisName = "Mouse Y";
  float sensitivity = 0.1f;  // axis units per screen pixel

 private:
  static constexpr int kNone = -1000;
  void Write(const Vector2& v);

  int pointer = kNone;
  Vector2 value;
  Subscription framePoll;
};

}  // namespace engine
