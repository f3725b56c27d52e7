#pragma once
// Little-endian reader of the save tree's binary form. The bytes are untrusted: every read is checked
// against what is left and every failure throws SaveFormatError.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace OVFramework::Core {

class BinaryReader {
 public:
  static constexpr int MaxDepth = 64;

  explicit BinaryReader(std::span<const std::uint8_t> bytes) : bytes(bytes) {}

  std::uint8_t ReadByte();
  std::int32_t ReadInt32();
  double ReadDouble();
  // Malformed UTF-8 comes back with U+FFFD in place of the bad bytes.
  std::string ReadString();

  std::size_t Position() const { return position; }
  std::size_t Remaining() const { return bytes.size() - position; }
  // A count of entries that each take at least `minBytesEach` bytes; refused when negative or when the
  // rest of the data could not hold that many.
  std::int32_t ReadCount(std::size_t minBytesEach);

  class Nest {
   public:
    explicit Nest(BinaryReader& reader);
    ~Nest() { --reader.depth; }
    Nest(const Nest&) = delete;
    Nest& operator=(const Nest&) = delete;

   private:
    BinaryReader& reader;
  };

 private:
  void Need(std::size_t count) const;

  std::span<const std::uint8_t> bytes;
  std::size_t position = 0;
  int depth = 0;
};

}  // namespace OVFramework::Core
