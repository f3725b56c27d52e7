#pragma once
// Little-endian writer of the save tree's binary form into a growing memory buffer.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace OVFramework::Core {

class BinaryWriter {
 public:
  // Deeper trees are refused: the reader would refuse them too.
  static constexpr int MaxDepth = 64;

  void WriteByte(std::uint8_t value);
  void WriteInt32(std::int32_t value);
  void WriteDouble(double value);
  // Byte length as a 7-bit variable-length integer, then the UTF-8 bytes.
  void WriteString(std::string_view text);
  void WriteBytes(std::span<const std::uint8_t> bytes);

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
  std::uint8_t* Reserve(std::size_t more);

  // Sized to the emulated capacity; the zeros past `size` are the padding.
  std::vector<std::uint8_t> buffer;
  std::size_t size = 0;
  int depth = 0;
};

}  // namespace OVFramework::Core
