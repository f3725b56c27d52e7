#pragma once
// One pointer (the mouse's buttons or a finger) as the event system tracks it. Positions are
// screen pixels with the origin at the bottom left.
#include <vector>

#include "engine/base/Vector2.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace engine {

class EventSystem;

class PointerEventData {
 public:
  enum class InputButton { Left, Right, Middle };
  // The mouse's buttons use these ids; fingers use their (non-negative) finger id.
  static constexpr int kMouseLeft = -1;
  static constexpr int kMouseRight = -2;
  static constexpr int kMouseMiddle = -3;

  int pointerId = kMouseLeft;
  InputButton button = InputButton::Left;
  Vector2 position;
  Vector2 delta;  // since the last event of this pointer
  Vector2 pressPosition;
  int clickCount = 0;
  float clickTime = 0;  // real time of the last press
  bool eligibleForClick = false;
  bool dragging = false;
  // A drag handler may turn this off in OnInitializePotentialDrag to start dragging at once.
  bool useDragThreshold = true;
  bool pressed = false;

  Ref<GameObject> pointerEnter;     // the topmost object under the pointer
  Ref<GameObject> pointerPress;     // the object that took the press (down or click handler)
  Ref<GameObject> rawPointerPress;  // the object hit by the press, handler or not
  Ref<GameObject> pointerDrag;      // the object that takes the drag
  Ref<GameObject> lastPress;
  Ref<GameObject> pointerCurrentRaycast;  // what the last raycast hit
  std::vector<Ref<GameObject>> hovered;   // pointerEnter and its ancestors with it

  bool used = false;
  void Use() { used = true; }
  bool IsPointerMoving() const { return delta.SqrMagnitude() > 0; }
  EventSystem* eventSystem = nullptr;
};

}  // namespace engine
