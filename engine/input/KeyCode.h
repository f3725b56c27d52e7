#pragma once
// Key codes for keyboard keys, mouse buttons and gamepad buttons in one table, so a named button
// can be bound to any of them ("LeftControl", "Mouse0", "JoystickButton0").
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

// clang-format off
#define VARDOSK_KEY_CODES(X) \
  X(None) X(Backspace) X(Tab) X(Return) X(Escape) X(Space) X(Delete) X(Insert) X(Home) X(End) X(PageUp) \
  X(PageDown) X(UpArrow) X(DownArrow) X(RightArrow) X(LeftArrow) X(CapsLock) X(Alpha0) X(Alpha1) \
  X(Alpha2) X(Alpha3) X(Alpha4) X(Alpha5) X(Alpha6) X(Alpha7) X(Alpha8) X(Alpha9) X(A) X(B) X(C) X(D) \
  X(E) X(F) X(G) X(H) X(I) X(J) X(K) X(L) X(M) X(N) X(O) X(P) X(Q) X(R) X(S) X(T) X(U) X(V) X(W) X(X) \
  X(Y) X(Z) X(Keypad0) X(Keypad1) X(Keypad2) X(Keypad3) X(Keypad4) X(Keypad5) X(Keypad6) X(Keypad7) \
  X(Keypad8) X(Keypad9) X(KeypadPeriod) X(KeypadDivide) X(KeypadMultiply) X(KeypadMinus) X(KeypadPlus) \
  X(KeypadEnter) X(F1) X(F2) X(F3) X(F4) X(F5) X(F6) X(F7) X(F8) X(F9) X(F10) X(F11) X(F12) \
  X(LeftShift) X(RightShift) X(LeftControl) X(RightControl) X(LeftAlt) X(RightAlt) X(LeftCommand) \
  X(RightCommand) X(Minus) X(Equals) X(LeftBracket) X(RightBracket) X(Backslash) X(Semicolon) X(Quote) \
  X(BackQuote) X(Comma) X(Period) X(Slash) X(Mouse0) X(Mouse1) X(Mouse2) X(Mouse3) X(Mouse4) \
  X(JoystickButton0) X(JoystickButton1) X(JoystickButton2) X(JoystickButton3) X(JoystickButton4) \
  X(JoystickButton5) X(JoystickButton6) X(JoystickButton7) X(JoystickButton8) X(JoystickButton9) \
  X(JoystickButton10) X(JoystickButton11) X(JoystickButton12) X(JoystickButton13) X(JoystickButton14) \
  X(JoystickButton15) X(JoystickButton16) X(JoystickButton17) X(JoystickButton18) X(JoystickButton19)
// clang-format on

enum class KeyCode : uint16_t {
#define VARDOSK_KEY_ENUM(name) name,
  VARDOSK_KEY_CODES(VARDOSK_KEY_ENUM)
#undef VARDOSK_KEY_ENUM
      Count
};

inline constexpr int kKeyCodeCount = static_cast<int>(KeyCode::Count);
inline constexpr int kMouseButtonCount = 5;
inline constexpr int kGamepadButtonCount = 20;

std::string_view KeyCodeName(KeyCode key);
// Case-insensitive; "" and unknown names give nullopt.
std::optional<KeyCode> ParseKeyCode(std::string_view name);

inline constexpr KeyCode MouseButtonKey(int button) {
  return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button);
}
inline constexpr KeyCode GamepadButtonKey(int button) {
  return static_cast<KeyCode>(static_cast<int>(KeyCode::JoystickButton0) + button);
}

}  // namespace engine
