/*
 * Reads texts and counts from save data, throwing SaveFormatError on malformed lengths, counts or
 * nesting, and repairing text that is not valid UTF-8.
 */
#include "game/core/BinaryReader.h"

#include <cstring>
#include <string_view>

#include "engine/platform/Utf8.h"
#include "game/core/SaveFormatError.h"

namespace OVFramework::Core {

BinaryReader::Nest::Nest(BinaryReader& reader) : reader(reader) {
  if (++reader.depth > MaxDepth) {
    // A throwing constructor gets no destructor call, so the depth is taken back here.
    --reader.depth;
    throw SaveFormatError("save tree nested too deeply");
  }
}

void BinaryReader::Truncated() { throw SaveFormatError("unexpected end of save data"); }

std::size_t BinaryReader::ReadLongLength() {
  std::uint32_t length = 0;
  for (int shift = 0;; shift += 7) {
    if (shift > 28) throw SaveFormatError("bad text length in save data");
    std::uint8_t b = ReadByte();
    // The fifth byte supplies bits 28 to 31; above 0x0f it would overflow 32 bits or announce a
    // sixth byte.
    if (shift == 28 && b > 0x0f) throw SaveFormatError("bad text length in save data");
    length |= static_cast<std::uint32_t>(b & 0x7f) << shift;
    if ((b & 0x80) == 0) break;
  }
  if (length > 0x7fffffffu) throw SaveFormatError("bad text length in save data");
  Need(length);
  return length;
}

// The result points into raw or repaired, so both must outlive it.
std::string_view BinaryReader::Checked(std::string_view raw, std::string& repaired) {
  if (engine::Utf8::IsValid(raw)) return raw;
  repaired = engine::Utf8::Sanitize(raw);
  return repaired;
}

std::string BinaryReader::ReadString() {
  std::string repaired;
  std::string_view text = ReadStringView(repaired);
  if (!repaired.empty()) return repaired;
  return std::string(text);
}

std::int32_t BinaryReader::ReadCount(std::size_t minBytesEach) {
  std::int32_t count = ReadInt32();
  if (count < 0) throw SaveFormatError("negative count in save data");
  // Dividing avoids an overflowing product: with 10 bytes left and 4 per item, a count of 3 is
  // refused.
  if (minBytesEach > 0 && static_cast<std::size_t>(count) > Remaining() / minBytesEach)
    throw SaveFormatError("count in save data exceeds its bytes");
  return count;
}

}  // namespace OVFramework::Core
