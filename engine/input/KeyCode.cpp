/*
 * Converts key codes to names and back through one table indexed by code; parsing scans it in
 * order, ignoring case.
 */
#include "engine/input/KeyCode.h"

#include <array>
#include <cctype>

namespace engine {

namespace {
// Expands the same list as the enum, so entry i names the code with value i, such as Backspace at
// 1.
constexpr std::array<std::string_view, kKeyCodeCount> kNames = {
#define VARDOSK_KEY_NAME(name) #name,
    VARDOSK_KEY_CODES(VARDOSK_KEY_NAME)
#undef VARDOSK_KEY_NAME
};

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}
}  // namespace

std::string_view KeyCodeName(KeyCode key) {
  auto i = static_cast<size_t>(key);
  // Count or any larger cast value reads as None.
  return i < kNames.size() ? kNames[i] : std::string_view("None");
}

std::optional<KeyCode> ParseKeyCode(std::string_view name) {
  if (name.empty()) return std::nullopt;
  for (size_t i = 0; i < kNames.size(); ++i)
    if (EqualNoCase(kNames[i], name)) return static_cast<KeyCode>(i);
  return std::nullopt;
}

}  // namespace engine
