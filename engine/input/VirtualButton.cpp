/*
 * Queues presses and releases with the frame they were written in and applies them lazily: Write
 * and the getters call Catch first, so the state is current without a per-frame update.
 */
#include "engine/input/VirtualButton.h"

#include <algorithm>

#include "engine/input/CrossPlatformInputManager.h"
#include "engine/scene/Time.h"

namespace engine {

void VirtualButton::Write(bool down) {
  Catch();
  // Compares with the state after all queued changes, so a second Pressed in a row adds nothing.
  bool projected = pending.empty() ? held : pending.back().down;
  if (projected == down) return;
  pending.push_back({Time::FrameCount(), down});
}

void VirtualButton::Pressed() { Write(true); }
void VirtualButton::Released() { Write(false); }

void VirtualButton::Catch() const {
  const int64_t now = Time::FrameCount();
  size_t applied = 0;
  for (; applied < pending.size(); ++applied) {
    const Change& c = pending[applied];
    // The frame comes from the write, not the read: with nothing else queued, a press and release
    // written in frame 10 land in 11 and 12 even if first read in 20, when neither edge shows.
    int64_t lands = std::max(c.written + 1, lastChange + 1);
    if (lands > now) break;
    held = c.down;
    (c.down ? downFrame : upFrame) = lands;
    lastChange = lands;
  }
  pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(applied));
}

bool VirtualButton::GetButton() const {
  Catch();
  return held;
}
bool VirtualButton::GetButtonDown() const {
  Catch();
  return downFrame == Time::FrameCount();
}
bool VirtualButton::GetButtonUp() const {
  Catch();
  return upFrame == Time::FrameCount();
}

void VirtualButton::Remove() { CrossPlatformInputManager::UnRegisterVirtualButton(name); }

}  // namespace engine
