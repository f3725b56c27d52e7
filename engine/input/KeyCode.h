/*
 * Builds the KeyCode enum from a single macro list, which KeyCode.cpp expands again for the names,
 * so a new key needs one edit to that list. Order within the list matters: the button helpers here
 * and SdlInput's scancode mapping reach a key by adding an offset to the first of its run.
 */
#pragma once
// Key codes for keyboard keys, mouse buttons and gamepad buttons in one table, so a named button
// can be bound to any of them ("LeftControl", "Mouse0", "JoystickButton0").
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

// clang-format off
#define VARDOSK_KEY_CODES(KEY) \
  KEY(None) KEY(Backspace) KEY(Tab) KEY(Return) KEY(Escape) KEY(Space) KEY(Delete) KEY(Insert) KEY(Home) KEY(End) KEY(PageUp) \
  KEY(PageDown) KEY(UpArrow) KEY(DownArrow) KEY(RightArrow) KEY(LeftArrow) KEY(CapsLock) KEY(Alpha0) KEY(Alpha1) \
  KEY(Alpha2) KEY(Alpha3) KEY(Alpha4) KEY(Alpha5) KEY(Alpha6) KEY(Alpha7) KEY(Alpha8) KEY(Alpha9) KEY(A) KEY(B) KEY(C) KEY(D) \
  KEY(E) KEY(F) KEY(G) KEY(H) KEY(I) KEY(J) KEY(K) KEY(L) KEY(M) KEY(N) KEY(O) KEY(P) KEY(Q) KEY(R) KEY(S) KEY(T) KEY(U) KEY(V) KEY(W) KEY(X) \
  KEY(Y) KEY(Z) KEY(Keypad0) KEY(Keypad1) KEY(Keypad2) KEY(Keypad3) KEY(Keypad4) KEY(Keypad5) KEY(Keypad6) KEY(Keypad7) \
  KEY(Keypad8) KEY(Keypad9) KEY(KeypadPeriod) KEY(KeypadDivide) KEY(KeypadMultiply) KEY(KeypadMinus) KEY(KeypadPlus) \
  KEY(KeypadEnter) KEY(F1) KEY(F2) KEY(F3) KEY(F4) KEY(F5) KEY(F6) KEY(F7) KEY(F8) KEY(F9) KEY(F10) KEY(F11) KEY(F12) \
  KEY(LeftShift) KEY(RightShift) KEY(LeftControl) KEY(RightControl) KEY(LeftAlt) KEY(RightAlt) KEY(LeftCommand) \
  KEY(RightCommand) KEY(Minus) KEY(Equals) KEY(LeftBracket) KEY(RightBracket) KEY(Backslash) KEY(Semicolon) KEY(Quote) \
  KEY(BackQuote) KEY(Comma) KEY(Period) KEY(Slash) KEY(Mouse0) KEY(Mouse1) KEY(Mouse2) KEY(Mouse3) KEY(Mouse4) \
  KEY(JoystickButton0) KEY(JoystickButton1) KEY(JoystickButton2) KEY(JoystickButton3) KEY(JoystickButton4) \
  KEY(JoystickButton5) KEY(JoystickButton6) KEY(JoystickButton7) KEY(JoystickButton8) KEY(JoystickButton9) \
  KEY(JoystickButton10) KEY(JoystickButton11) KEY(JoystickButton12) KEY(JoystickButton13) KEY(JoystickButton14) \
  KEY(JoystickButton15) KEY(JoystickButton16) KEY(JoystickButton17) KEY(JoystickButton18) KEY(JoystickButton19)
// clang-format on

enum class KeyCode : uint16_t {
// None comes first and so is 0; Count follows the last key and equals the number of entries, None
// included.
#define VARDOSK_KEY_ENUM(name) name,
  VARDOSK_KEY_CODES(VARDOSK_KEY_ENUM)
#undef VARDOSK_KEY_ENUM
      Count
};

inline constexpr int kKeyCodeCount = static_cast<int>(KeyCode::Count);
// These two are the lengths of the Mouse and JoystickButton runs in the list; they aren't derived
// from it, so change them together with it.
inline constexpr int kMouseButtonCount = 5;
inline constexpr int kGamepadButtonCount = 20;

std::string_view KeyCodeName(KeyCode key);
// Case-insensitive; "" and unknown names give nullopt.
std::optional<KeyCode> ParseKeyCode(std::string_view name);

// Takes 0 to 4 unchecked: 2 gives Mouse2, while 5 would already land on JoystickButton0, the next
// entry in the list.
inline constexpr KeyCode MouseButtonKey(int button) {
  return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button);
}
// Takes 0 to 19 unchecked; 20 would give Count, one past the end of an array sized by
// kKeyCodeCount.
inline constexpr KeyCode GamepadButtonKey(int button) {
  return static_cast<KeyCode>(static_cast<int>(KeyCode::JoystickButton0) + button);
}

}  // namespace engine
