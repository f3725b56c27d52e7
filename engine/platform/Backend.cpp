/*
 * Tracks the current backend and applies translated window events to its state and to the world.
 * MarkOpen and the destructor maintain the shared gCurrent pointer, while Deliver handles the
 * events.
 */
#include "engine/platform/Backend.h"

#include "engine/scene/World.h"

namespace engine {

namespace {
Backend* gCurrent = nullptr;
}

Backend::Backend() = default;

// Keeps Current() from returning a destroyed backend.
Backend::~Backend() {
  if (gCurrent == this) gCurrent = nullptr;
}

Backend* Backend::Current() { return gCurrent; }

void Backend::MarkOpen(bool value) {
  open = value;
  // Closing a backend that is no longer current leaves the newer one in place.
  if (value)
    gCurrent = this;
  else if (gCurrent == this)
    gCurrent = nullptr;
}

void Backend::Deliver(const WindowEvent& event, World& world) {
  switch (event.kind) {
    case WindowEvent::Kind::Quit:
      world.RequestQuit();
      break;
    case WindowEvent::Kind::Resized:
      // An empty size is ignored, so the last usable one stays.
      if (event.width > 0 && event.height > 0) {
        width = event.width;
        height = event.height;
      }
      break;
    case WindowEvent::Kind::FocusGained:
    case WindowEvent::Kind::FocusLost: {
      bool now = event.kind == WindowEvent::Kind::FocusGained;
      if (now != focused) {
        focused = now;
        world.SendApplicationFocus(now);
      }
      break;
    }
    case WindowEvent::Kind::Paused:
    case WindowEvent::Kind::Resumed: {
      bool now = event.kind == WindowEvent::Kind::Paused;
      if (now != paused) {
        paused = now;
        world.SendApplicationPause(now);
      }
      break;
    }
  }
}

}  // namespace engine
