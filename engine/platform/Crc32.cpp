#include "engine/platform/Crc32.h"

#include <zlib.h>

namespace engine {

void Crc32::Update(std::span<const std::uint8_t> bytes) {
  // zlib treats a null buffer as "give me the initial value", which would reset a running CRC.
  if (bytes.empty()) return;
  // crc32_z takes a size_t length, so spans above 4 GiB need no splitting.
  value = static_cast<std::uint32_t>(crc32_z(value, bytes.data(), bytes.size()));
}

void Crc32::Update(std::string_view bytes) {
  Update(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

std::uint32_t Crc32::Of(std::span<const std::uint8_t> bytes) {
  Crc32 crc;
  crc.Update(bytes);
  return crc.Value();
}

std::uint32_t Crc32::Of(std::string_view bytes) {
  Crc32 crc;
  crc.Update(bytes);
  return crc.Value();
}

}  // namespace engine
