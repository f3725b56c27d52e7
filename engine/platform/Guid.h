#pragma once
// 128-bit identifiers for saves, sessions and analytics events: random version-4 GUIDs (RFC 4122).
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Guid {
 public:
  // The nil GUID, all zero.
  Guid() = default;
  explicit Guid(const std::array<std::uint8_t, 16>& bytes) : bytes(bytes) {}

  // 122 random bits from the system's cryptographic random source, with the version (4) and variant
  // (10xx) bits set. If the source fails, which a working Linux system never does, an error is logged
  // and the nil GUID returned.
  static Guid NewRandom();

  // "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx" or the 32-digit compact form, hex digits in either case.
  // Anything else, including braces and surrounding spaces, is nullopt (not logged: callers decide).
  static std::optional<Guid> Parse(std::string_view text);

  // Lower case, with hyphens.
  std::string ToString() const;
  // Lower case, 32 digits, no hyphens.
  std::string ToCompactString() const;

  const std::array<std::uint8_t, 16>& Bytes() const { return bytes; }
  bool IsNil() const { return *this == Guid(); }
  friend bool operator==(const Guid&, const Guid&) = default;
  friend auto operator<=>(const Guid&, const Guid&) = default;

 private:
  std::array<std::uint8_t, 16> bytes{};
};

}  // namespace engine
