/*
 * Converts colours between floats, bytes and hex text. Formatting goes through Color32, so hex
 * output is clamped and rounded; parsing goes back through it to floats.
 */
#include "engine/base/Color.h"

#include <fmt/format.h>

namespace engine {

namespace {

// Clamping first keeps the cast in range: 0.2 gives 51, and an HDR 2.0 gives 255.
std::uint8_t ToByte(float component) {
  return static_cast<std::uint8_t>(Mathf::Round(Mathf::Clamp01(component) * 255.0f));
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

Color32 Color::ToColor32() const { return {ToByte(r), ToByte(g), ToByte(b), ToByte(a)}; }

std::string Color::ToString() const {
  return fmt::format("RGBA({:.3f}, {:.3f}, {:.3f}, {:.3f})", r, g, b, a);
}

namespace ColorUtility {

bool ParseHtmlString(std::string_view text, Color& color) {
  if (text.empty() || text.front() != '#') return false;
  text.remove_prefix(1);
  if (text.size() != 6 && text.size() != 8) return false;
  // Alpha starts opaque and is overwritten only by an eight-digit string.
  std::uint8_t bytes[4] = {0, 0, 0, 255};
  for (std::size_t i = 0; i < text.size(); i += 2) {
    const int high = HexDigit(text[i]);
    const int low = HexDigit(text[i + 1]);
    if (high < 0 || low < 0) return false;
    // In "#FF8000" the pair "80" gives 8 * 16 + 0 = 128.
    bytes[i / 2] = static_cast<std::uint8_t>(high * 16 + low);
  }
  // Assigned only after every digit has passed, so a failure leaves the caller's colour alone.
  color = Color32{bytes[0], bytes[1], bytes[2], bytes[3]}.ToColor();
  return true;
}

std::string ToHtmlStringRGB(const Color& color) {
  const Color32 c = color.ToColor32();
  return fmt::format("{:02X}{:02X}{:02X}", c.r, c.g, c.b);
}

std::string ToHtmlStringRGBA(const Color& color) {
  const Color32 c = color.ToColor32();
  return fmt::format("{:02X}{:02X}{:02X}{:02X}", c.r, c.g, c.b, c.a);
}

}  // namespace ColorUtility

}  // namespace engine
