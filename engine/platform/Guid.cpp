/*
 * Makes random 16-byte identifiers and converts them to and from hex text. Format and Parse place
 * hyphens before the same byte indexes, so the two must change together.
 */
#include "engine/platform/Guid.h"

#include <openssl/rand.h>

#include "engine/base/Log.h"

namespace engine {
namespace {

constexpr std::string_view kDigits = "0123456789abcdef";

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string Format(const std::array<std::uint8_t, 16>& bytes, bool hyphens) {
  std::string out;
  out.reserve(36);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Two digits per byte, so breaks before bytes 4, 6, 8 and 10 give groups of 8-4-4-4-12.
    if (hyphens && (i == 4 || i == 6 || i == 8 || i == 10)) out += '-';
    out += kDigits[bytes[i] >> 4];
    out += kDigits[bytes[i] & 0x0F];
  }
  return out;
}

}  // namespace

Guid Guid::NewRandom() {
  std::array<std::uint8_t, 16> bytes{};
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
    Log::Error("Guid: the system random source failed; returning the nil GUID");
    return Guid();
  }
  // Marks version 4 (random) and the RFC 4122 variant: 0xFF would become 0x4F here and 0xBF in
  // byte 8, leaving 122 random bits.
  bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
  return Guid(bytes);
}

std::optional<Guid> Guid::Parse(std::string_view text) {
  const bool hyphens = text.size() == 36;
  // Length alone picks the form and keeps every index below in range; a misplaced hyphen fails in
  // HexValue.
  if (!hyphens && text.size() != 32) return std::nullopt;
  std::array<std::uint8_t, 16> bytes{};
  std::size_t at = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (hyphens && (i == 4 || i == 6 || i == 8 || i == 10)) {
      if (text[at] != '-') return std::nullopt;
      ++at;
    }
    int high = HexValue(text[at]);
    int low = HexValue(text[at + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes[i] = static_cast<std::uint8_t>((high << 4) | low);
    at += 2;
  }
  return Guid(bytes);
}

std::string Guid::ToString() const { return Format(bytes, true); }

// Parse accepts this form too.
std::string Guid::ToCompactString() const { return Format(bytes, false); }

}  // namespace engine
