#include "game/core/BinaryReader.h"

#include <cstring>
#include <string_view>

#include "engine/platform/Utf8.h"
#include "game/core/SaveFormatError.h"

namespace OVFramework::Core {

BinaryReader::Nest::Nest(BinaryReader& reader) : reader(reader) {
  if (++reader.depth > MaxDepth) {
    --reader.depth;
    throw SaveFormatError("save tree nested too deeply");
  }
}

void BinaryReader::Need(std::size_t count) const {
  if (count > Remaining()) throw SaveFormatError("unexpected end of save data");
}

std::uint8_t BinaryReader::ReadByte() {
  Need(1);
  return bytes[position++];
}

std::int32_t BinaryReader::ReadInt32() {
  Need(4);
  std::int32_t value;
  std::memcpy(&value, bytes.data() + position, 4);
  position += 4;
  return value;
}

double BinaryReader::ReadDouble() {
  Need(8);
  double value;
  std::memcpy(&value, bytes.data() + position, 8);
  position += 8;
  return value;
}

std::string BinaryReader::ReadString() {
  std::uint32_t length = 0;
  for (int shift = 0;; shift += 7) {
    if (shift > 28) throw SaveFormatError("bad text length in save data");
    std::uint8_t b = ReadByte();
    if (shift == 28 && b > 0x0f) throw SaveFormatError("bad text length in save data");
    length |= static_cast<std::uint32_t>(b & 0x7f) << shift;
    if ((b & 0x80) == 0) break;
  }
  if (length > 0x7fffffffu) throw SaveFormatError("bad text length in save data");
  Need(length);
  std::string_view raw(reinterpret_cast<const char*>(bytes.data() + position), length);
  position += length;
  if (engine::Utf8::IsValid(raw)) return std::string(raw);
  return engine::Utf8::Sanitize(raw);
}

std::int32_t BinaryReader::ReadCount(std::size_t minBytesEach) {
  std::int32_t count = ReadInt32();
  if (count < 0) throw SaveFormatError("negative count in save data");
  if (minBytesEach > 0 && static_cast<std::size_t>(count) > Remaining() / minBytesEach)
    throw SaveFormatError("count in save data exceeds its bytes");
  return count;
}

}  // namespace OVFramework::Core
