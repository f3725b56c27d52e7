/*
 * Appends go through Reserve, which calls Grow when room runs out and then advances `size`, so the
 * vector is usually longer than what has been written. PatchInt32 alone goes back to bytes already
 * written, and TakeBytes ends a run by giving the buffer away.
 */
#include "game/core/BinaryWriter.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "game/core/SaveFormatError.h"

namespace OVFramework::Core {

static_assert(std::endian::native == std::endian::little, "the save format is little-endian");

BinaryWriter::Nest::Nest(BinaryWriter& writer) : writer(writer) {
  // No destructor runs after a constructor throws, so the depth is put back here.
  if (++writer.depth > MaxDepth) {
    --writer.depth;
    throw SaveFormatError("save tree nested too deeply");
  }
}

void BinaryWriter::Grow(std::size_t more) {
  buffer.resize(std::max({size + more, std::size_t{256}, buffer.size() * 2}));
}

void BinaryWriter::WriteLongString(std::string_view text) {
  if (text.size() > 0x7fffffffu) throw SaveFormatError("text too long for the save format");
  auto length = static_cast<std::uint32_t>(text.size());
  // Low seven bits go first, with 0x80 marking that more follow: 300 becomes 0xAC 0x02.
  while (length >= 0x80) {
    WriteByte(static_cast<std::uint8_t>(length | 0x80));
    length >>= 7;
  }
  WriteByte(static_cast<std::uint8_t>(length));
  WriteBytes({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

void BinaryWriter::PatchInt32(std::size_t offset, std::int32_t value) {
  // Comparing by subtraction keeps a huge offset from wrapping the sum.
  if (offset > size || size - offset < 4) throw SaveFormatError("patch outside the written bytes");
  std::memcpy(buffer.data() + offset, &value, 4);
}

void BinaryWriter::WriteBytes(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return;
  std::memcpy(Reserve(bytes.size()), bytes.data(), bytes.size());
}

std::vector<std::uint8_t> BinaryWriter::TakeBytes() {
  // Drops the padding, so the caller gets just the written bytes.
  buffer.resize(size);
  size = 0;
  return std::move(buffer);
}

std::vector<std::uint8_t> BinaryWriter::PaddedBytes() const { return buffer; }

}  // namespace OVFramework::Core
