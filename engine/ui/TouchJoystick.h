#pragma once
// An on-screen stick: a finger (or the mouse) pressed on its rectangle pulls the handle from the
// rectangle's centre, and the offset over `movementRange` is written to two virtual axes
// ("Horizontal"/"Vertical" by default), −1 to 1 each, inside the unit circle. One pointer drives it
// at a time, so other fingers can look and fire meanwhile. Releasing, or disabling the stick,
// writes 0.
#include <string>

#include "engine/base/Vector2.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/FieldJson.h"
#include "engine/scene/Ref.h"
#include "engine/ui/EventInterfaces.h"

namespace engine {

class RectTransform;

class TouchJoystick : public Behaviour,
                      public IPointerDownHandler,
                      public IPointerUpHandler,
                      public IInitializePotentialDragHandler,
                      public IBeginDragHandler,
                      public IDragHandler,
                      public IEndDragHandler {
 public:
  enum class AxisOption { Both, OnlyHorizontal, OnlyVertical };

  // The stick's value as written, each component −1 to 1.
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
    v("axesToUse", axesToUse);
    v("movementRange", movementRange);
    v("deadZone", deadZone);
    v("handle", handle);
  }

  std::string horizontalAxisName = "Horizontal";
  std::string verticalAxisName = "Vertical";
  AxisOption axesToUse = AxisOption::Both;
  float movementRange = 100;  // canvas units from the centre to full deflection
  float deadZone = 0.1f;      // fraction of the range that reads 0
  Ref<RectTransform> handle;  // follows the pointer, clamped to the range; may be absent

 private:
  static constexpr int kNone = -1000;
  void Follow(const Vector2& screenPoint);
  void Write(const Vector2& v);

  int pointer = kNone;
  Vector2 value;
};

template <>
struct EnumNames<TouchJoystick::AxisOption> {
  static constexpr std::string_view names[] = {"Both", "OnlyHorizontal", "OnlyVertical"};
};

}  // namespace engine
