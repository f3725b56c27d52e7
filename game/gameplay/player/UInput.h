#pragma once
// What the player and the weapons read input through: a pass-through to the virtual input
// registry, so keyboard, gamepad and the touch layout drive the same names.
#include <string_view>

namespace Ferrox::Runtime {

class UInput {
 public:
  static float GetAxis(std::string_view axisName);
  // Touch controls' deltas are consumed by writing 0; a hardware-only name ignores it.
  static void SetAxis(std::string_view axisName, float value);
  static float GetAxisRaw(std::string_view axisName);
  static bool GetButtonDown(std::string_view name);  // pressed this frame
  static bool GetButton(std::string_view name);      // held
  static bool GetButtonUp(std::string_view name);    // released this frame
  static void SetButtonUp(std::string_view name);
};

}  // namespace Ferrox::Runtime
