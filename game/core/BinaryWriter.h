#pragma once
// Little-endian writer of the save tree's binary form into a growing memory buffer.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

namespace OVFramework::Core {

class BinaryWriter {
 public:
  // Deeper trees are refused: the reader would refuse them too.
  static constexpr int MaxDepth = 64;

  // Inline: a save writes thousands of these, and most need no growth.
  void WriteByte(std::uint8_t value) { *Reserve(1) = value; }
  void WriteInt32(std::int32_t value) { std::memcpy(Reserve(4), &value, 4); }
  void WriteDouble(double value) { std::memcpy(Reserve(8), &value, 8); }
  // Byte length as a 7-bit variable-length integer, then the UTF-8 bytes.
  void WriteString(std::string_view text) {
    if (text.size() > 16) {
      WriteLongString(text);
      return;
    }
    std::uint8_t* at = Reserve(1 + text.size());
    at[0] = static_cast<std::uint8_t>(text.size());
    CopyShort(at + 1, text.data(), text.size());
  }
  void WriteBytes(std::span<const std::uint8_t> bytes);
  // Overwrites four bytes already written at `offset`: counts known only once their entries are out.
  void PatchInt32(std::size_t offset, std::int32_t value);

  std::span<const std::uint8_t> Bytes() const { return {buffer.data(), size}; }
  std::vector<std::uint8_t> TakeBytes();
  std::size_t Size() const { return size; }
  // The bytes followed by zeros up to the capacity a memory stream would have reached: at least 256,
  // doubled as it grows. The backend copy encodes this whole buffer.
  std::vector<std::uint8_t> PaddedBytes() const;

  // Nesting guard for objects and arrays; throws SaveFormatError beyond MaxDepth.
  class Nest {
   public:
    explicit Nest(BinaryWriter& writer);
    ~Nest() { --writer.depth; }
    Nest(const Nest&) = delete;
    Nest& operator=(const Nest&) = delete;

   private:
    BinaryWriter& writer;
  };

 private:
  std::uint8_t* Reserve(std::size_t more) {
    if (more > buffer.size() - size) Grow(more);
    std::uint8_t* at = buffer.data() + size;
    size += more;
    return at;
  }
  void Grow(std::size_t more);
  // Keys are mostly a few bytes long, for which a call to memcpy costs more than the copy: fixed-size
  // (inlined) copies that overlap in the middle cover any length up to 16; longer texts go out of line.
  static void CopyShort(std::uint8_t* to, const char* from, std::size_t count) {
    if (count >= 8 && count <= 16) {
      std::memcpy(to, from, 8);
      std::memcpy(to + count - 8, from + count - 8, 8);
    } else if (count >= 4 && count < 8) {
      std::memcpy(to, from, 4);
      std::memcpy(to + count - 4, from + count - 4, 4);
    } else if (count > 0 && count < 4) {
      to[0] = static_cast<std::uint8_t>(from[0]);
      to[count / 2] = static_cast<std::uint8_t>(from[count / 2]);
      to[count - 1] = static_cast<std::uint8_t>(from[count - 1]);
    }
  }
  void WriteLongString(std::string_view text);

  // Sized to the emulated capacity; the zeros past `size` are the padding.
  std::vector<std::uint8_t> buffer;
  std::size_t size = 0;
  int depth = 0;
};

}  // namespace OVFramework::Core
