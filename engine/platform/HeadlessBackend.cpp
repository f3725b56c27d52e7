#include "engine/platform/HeadlessBackend.h"

namespace engine {

HeadlessBackend::HeadlessBackend() {
  width = 1280;
  height = 720;
}

HeadlessBackend::~HeadlessBackend() { Close(); }

bool HeadlessBackend::Open(const WindowOptions& options) {
  if (options.width > 0 && options.height > 0) {
    width = options.width;
    height = options.height;
  }
  fullscreen = options.fullscreen;
  vsync = options.vsync;
  MarkOpen(true);
  return true;
}

void HeadlessBackend::Close() {
  if (IsOpen()) MarkOpen(false);
  pending.clear();
}

void HeadlessBackend::PollEvents(World& world) {
  // Events injected by handlers of these events wait for the next poll.
  if (pending.empty()) return;  // moving a deque allocates, even an empty one
  auto batch = std::move(pending);
  pending.clear();
  for (const WindowEvent& e : batch) Deliver(e, world);
}

void HeadlessBackend::SetScreenSize(int newWidth, int newHeight) {
  if (newWidth <= 0 || newHeight <= 0) return;
  width = newWidth;
  height = newHeight;
}

}  // namespace engine
