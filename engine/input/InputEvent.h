#pragma once
// One device event in the engine's terms. Positions are pixels of the drawable with the origin at
// the bottom left, y up (as the game's screen space); deltas use the same axes.
#include <cstdint>
#include <string>

#include "engine/base/Vector2.h"
#include "engine/input/KeyCode.h"

namespace engine {

struct InputEvent {
  enum class Type : uint8_t {
    KeyDown,
    KeyUp,
    MouseMove,
    MouseButtonDown,
    MouseButtonUp,
    MouseWheel,
    TouchBegan,
    TouchMoved,
    TouchEnded,
    TouchCanceled,
    GamepadAxis,
    GamepadButtonDown,
    GamepadButtonUp,
    Text,
  };

  Type type = Type::KeyDown;
  KeyCode key = KeyCode::None;  // KeyDown/KeyUp
  int index = 0;                // mouse button (0 left, 1 right, 2 middle), gamepad button or axis
  float value = 0;              // gamepad axis in [-1, 1] (sticks: y down positive, as devices report)
  Vector2 position;             // mouse and touch
  Vector2 delta;                // mouse movement or wheel scroll (y positive away from the user)
  int64_t finger = 0;           // the device's finger id for touches
  std::string text;             // UTF-8 for Text

  static InputEvent Key(KeyCode key, bool down) {
    InputEvent e;
    e.type = down ? Type::KeyDown : Type::KeyUp;
    e.key = key;
    return e;
  }
  static InputEvent MouseButton(int button, bool down, Vector2 at = {}) {
    InputEvent e;
    e.type = down ? Type::MouseButtonDown : Type::MouseButtonUp;
    e.index = button;
    e.position = at;
    return e;
  }
  static InputEvent MouseMove(Vector2 to, Vector2 by) {
    InputEvent e;
    e.type = Type::MouseMove;
    e.position = to;
    e.delta = by;
    return e;
  }
  static InputEvent Wheel(Vector2 scroll) {
    InputEvent e;
    e.type = Type::MouseWheel;
    e.delta = scroll;
    return e;
  }
  static InputEvent Touch(Type phase, int64_t finger, Vector2 at) {
    InputEvent e;
    e.type = phase;
    e.finger = finger;
    e.position = at;
    return e;
  }
  static InputEvent GamepadAxis(int axis, float value) {
    InputEvent e;
    e.type = Type::GamepadAxis;
    e.index = axis;
    e.value = value;
    return e;
  }
  static InputEvent GamepadButton(int button, bool down) {
    InputEvent e;
    e.type = down ? Type::GamepadButtonDown : Type::GamepadButtonUp;
    e.index = button;
    return e;
  }
  static InputEvent Text(std::string utf8) {
    InputEvent e;
    e.type = Type::Text;
    e.text = std::move(utf8);
    return e;
  }
};

}  // namespace engine
