#pragma once
// The program's clock: every schedule of the game reads the time here. It is the device clock unless a
// test (or a tool) puts another source in its place.
#include <functional>

#include "game/core/DateTime.h"

namespace OVFramework::Core {

class AppDateTime {
 public:
  using Source = std::function<DateTime()>;

  static DateTime UtcNow();
  static DateTime LocalNow();
  // The device clock is trusted as it is.
  static bool Validated() { return true; }
  static bool IsVaild() { return true; }

  // Replaces the device clock; the source's dates are taken as UTC. An empty source restores the device.
  static void SetSource(Source source);
};

}  // namespace OVFramework::Core
