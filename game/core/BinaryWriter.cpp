#include "game/core/BinaryWriter.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "game/core/SaveFormatError.h"

namespace OVFramework::Core {

static_assert(std::endian::native == std::endian::little, "the save format is little-endian");

BinaryWriter::Nest::Nest(BinaryWriter& writer) : writer(writer) {
  if (++writer.depth > MaxDepth) {
    --writer.depth;
    throw SaveFormatError("save tree nested too deeply");
  }
}

void BinaryWriter::Grow(std::size_t more) {
  std::size_t needed = buffer.size() + more;
  if (needed > capacity) capacity = std::max({needed, std::size_t{256}, capacity * 2});
}

void BinaryWriter::WriteByte(std::uint8_t value) {
  Grow(1);
  buffer.push_back(value);
}

void BinaryWriter::WriteInt32(std::int32_t value) {
  std::uint8_t bytes[4];
  std::memcpy(bytes, &value, 4);
  WriteBytes(bytes);
}

void BinaryWriter::WriteDouble(double value) {
  std::uint8_t bytes[8];
  std::memcpy(bytes, &value, 8);
  WriteBytes(bytes);
}

void BinaryWriter::WriteString(std::string_view text) {
  if (text.size() > 0x7fffffffu) throw SaveFormatError("text too long for the save format");
  auto length = static_cast<std::uint32_t>(text.size());
  while (length >= 0x80) {
    WriteByte(static_cast<std::uint8_t>(length | 0x80));
    length >>= 7;
  }
  WriteByte(static_cast<std::uint8_t>(length));
  WriteBytes({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

void BinaryWriter::WriteBytes(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return;
  Grow(bytes.size());
  buffer.insert(buffer.end(), bytes.begin(), bytes.end());
}

std::vector<std::uint8_t> BinaryWriter::PaddedBytes() const {
  std::vector<std::uint8_t> out(std::max(capacity, buffer.size()), 0);
  std::copy(buffer.begin(), buffer.end(), out.begin());
  return out;
}

}  // namespace OVFramework::Core
