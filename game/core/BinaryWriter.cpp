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

std::uint8_t* BinaryWriter::Reserve(std::size_t more) {
  std::size_t needed = size + more;
  if (needed > buffer.size()) buffer.resize(std::max({needed, std::size_t{256}, buffer.size() * 2}));
  std::uint8_t* at = buffer.data() + size;
  size = needed;
  return at;
}

void BinaryWriter::WriteByte(std::uint8_t value) { *Reserve(1) = value; }

void BinaryWriter::WriteInt32(std::int32_t value) { std::memcpy(Reserve(4), &value, 4); }

void BinaryWriter::WriteDouble(double value) { std::memcpy(Reserve(8), &value, 8); }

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
  std::memcpy(Reserve(bytes.size()), bytes.data(), bytes.size());
}

std::vector<std::uint8_t> BinaryWriter::TakeBytes() {
  buffer.resize(size);
  size = 0;
  return std::move(buffer);
}

std::vector<std::uint8_t> BinaryWriter::PaddedBytes() const { return buffer; }

}  // namespace OVFramework::Core
