#pragma once
// One entry of the named axes and buttons table. Several entries may share a name (keys and a
// gamepad stick for "Horizontal"); the name then reads the entry with the largest magnitude.
#include <string>

#include "engine/input/KeyCode.h"

namespace engine {

enum class InputAxisType : uint8_t {
  KeyOrMouseButton,  // digital: buttons drive a smoothed value in [-1, 1]
  MouseMovement,     // axis 0: x delta, 1: y delta, 2: wheel
  JoystickAxis,      // gamepad axis `axis`
};

struct InputAxis {
  std::string name;
  KeyCode negativeButton = KeyCode::None;
  KeyCode positiveButton = KeyCode::None;
  KeyCode altNegativeButton = KeyCode::None;
  KeyCode altPositiveButton = KeyCode::None;
  float gravity = 0;      // units per second back to 0 with no button held
  float dead = 0;         // gamepad values below this magnitude read 0
  float sensitivity = 1;  // units per second towards the target (digital), or a scale (analog)
  bool snap = false;      // pressing the opposite direction jumps to 0 first
  bool invert = false;
  InputAxisType type = InputAxisType::KeyOrMouseButton;
  int axis = 0;
};

}  // namespace engine
