#pragma once
#include <cstdint>

#include "engine/base/Vector2.h"

namespace engine {

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen as seen this frame.
struct Touch {
  int fingerId = 0;       // small and stable while the finger is down; freed ids are reused
  Vector2 position;       // pixels, origin bottom left
  Vector2 deltaPosition;  // moved since last frame
  TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine
