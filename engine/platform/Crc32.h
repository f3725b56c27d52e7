#pragma once
// CRC-32 as used by zlib, gzip and PNG (polynomial 0xEDB88320, reflected, final XOR).
#include <cstdint>
#include <span>
#include <string_view>

namespace engine {

class Crc32 {
 public:
  // Feeding data in pieces gives the same value as feeding it at once.
  void Update(std::span<const std::uint8_t> bytes);
  void Update(std::string_view bytes);
  std::uint32_t Value() const { return value; }
  void Reset() { value = 0; }

  static std::uint32_t Of(std::span<const std::uint8_t> bytes);
  static std::uint32_t Of(std::string_view bytes);

 private:
  std::uint32_t value = 0;
};

}  // namespace engine
