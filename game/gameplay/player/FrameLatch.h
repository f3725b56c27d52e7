#pragma once
// A button press kept until a physics step uses it. A frame may run zero, one or several physics
// steps: polled from both the steps and the frame, a press is seen by exactly one step.
#include "engine/scene/Time.h"

namespace Ferrox::Runtime {

class FrameLatch {
 public:
  void Poll(bool pressedThisFrame) {
    if (!pressedThisFrame) return;
    int frame = engine::Time::FrameCount();
    if (frame == polledFrame) return;
    polledFrame = frame;
    pending = true;
  }
  bool Consume() {
    bool was = pending;
    pending = false;
    return was;
  }
  bool Pending() const { return pending; }
  void Clear() { pending = false; }

 private:
  int polledFrame = -1;
  bool pending = false;
};

}  // namespace Ferrox::Runtime
