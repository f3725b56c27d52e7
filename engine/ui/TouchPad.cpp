/*
 * Gathers one pointer's drag deltas into a value written to two axes, and zeroes it at each input
 * phase so that movement counts for one frame. The handler added in OnEnable does the zeroing and
 * is dropped in OnDisable.
 */
#include "engine/ui/TouchPad.h"

#include "engine/input/CrossPlatformInputManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

void TouchPad::OnEnable() {
  Write({});
  if (World* world = gameObject().GetWorld())
    framePoll = world->AddPhaseHandler(FramePhase::Input, [this] {
      // Writing only when there is something to clear leaves the axes alone while the pad is idle.
      if (value.x != 0 || value.y != 0) Write({});
    });
}

void TouchPad::OnDisable() {
  framePoll.Reset();
  pointer = kNone;
  Write({});
}

void TouchPad::OnPointerDown(PointerEventData& data) {
  if (pointer == kNone) pointer = data.pointerId;
}

void TouchPad::OnInitializePotentialDrag(PointerEventData& data) {
  // Looking starts with the first pixel of movement.
  if (data.pointerId == pointer) data.useDragThreshold = false;
}

void TouchPad::OnDrag(PointerEventData& data) {
  if (data.pointerId != pointer) return;
  // Several moves can arrive in one frame; they add up.
  Write(value + data.delta * sensitivity);
}

void TouchPad::OnPointerUp(PointerEventData& data) {
  // The value is left as it is, so movement from the final frame is still readable until the next
  // poll.
  if (data.pointerId == pointer) pointer = kNone;
}

void TouchPad::Write(const Vector2& v) {
  value = v;
  CrossPlatformInputManager::SetAxis(horizontalAxisName, v.x);
  CrossPlatformInputManager::SetAxis(verticalAxisName, v.y);
}

}  // namespace engine
