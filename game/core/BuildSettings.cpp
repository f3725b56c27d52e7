/*
 * Turns the two hexadecimal build settings into byte arrays during compilation and hands out
 * fixed-size views of them.
 */
#include "game/core/BuildSettings.h"

#include <string_view>

namespace OVFramework::Core::BuildSettings {

namespace {

constexpr int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  // Lets ParseHex tell a bad character from a digit, since real digits are 0 to 15.
  return -1;
}

template <std::size_t N>
constexpr std::array<std::uint8_t, N> ParseHex(std::string_view text) {
  std::array<std::uint8_t, N> out{};
  // Reaching a throw during constant evaluation is a compile error, which is how a wrong length
  // stops the build.
  if (text.size() != N * 2) throw "build setting has the wrong number of hex digits";
  for (std::size_t i = 0; i < N; ++i) {
    int high = HexDigit(text[2 * i]), low = HexDigit(text[2 * i + 1]);
    if (high < 0 || low < 0) throw "build setting is not hexadecimal";
    // For example "7F" gives 7 * 16 + 15 = 127.
    out[i] = static_cast<std::uint8_t>(high * 16 + low);
  }
  return out;
}

// Evaluated at compile time, so a malformed setting fails the build.
constexpr auto kSaveKey = ParseHex<16>(VARDOSK_SAVE_KEY);
constexpr auto kSaveFileSalt = ParseHex<8>(VARDOSK_SAVEFILE_SALT);

}  // namespace

// The array has static storage, so the view stays valid for the whole run.
std::span<const std::uint8_t, 16> DefaultSaveGameKey() { return kSaveKey; }
std::span<const std::uint8_t, 8> SaveFileSalt() { return kSaveFileSalt; }

}  // namespace OVFramework::Core::BuildSettings
