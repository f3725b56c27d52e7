#pragma once
// Little-endian reader of the save tree's binary form. The bytes are untrusted: every read is checked
// against what is left and every failure throws SaveFormatError.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

namespace OVFramework::Core {

class BinaryReader {
 public:
  static constexpr int MaxDepth = 64;

  explicit BinaryReader(std::span<const std::uint8_t> bytes) : bytes(bytes) {}

  std::uint8_t ReadByte() {
    Need(1);
    return bytes[position++];
  }
  std::int32_t ReadInt32() {
    Need(4);
    std::int32_t value;
    std::memcpy(&value, bytes.data() + position, 4);
    position += 4;
    return value;
  }
  double ReadDouble() {
    Need(8);
    double value;
    std::memcpy(&value, bytes.data() + position, 8);
    position += 8;
    return value;
  }
  // Malformed UTF-8 comes back with U+FFFD in place of the bad bytes.
  std::string ReadString();
  // ReadString without a copy: a view of the data itself when it is valid UTF-8, otherwise of the
  // repaired text put in `repaired`. Valid until the data or `repaired` changes.
  std::string_view ReadStringView(std::string& repaired) {
    std::size_t length = ReadLength();
    std::string_view raw(reinterpret_cast<const char*>(bytes.data() + position), length);
    position += length;
    return IsAscii(raw) ? raw : Checked(raw, repaired);
  }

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
  void Need(std::size_t count) const {
    if (count > Remaining()) Truncated();
  }
  [[noreturn]] static void Truncated();
  // A text's length prefix, already checked against the bytes left.
  std::size_t ReadLength() {
    if (position < bytes.size() && bytes[position] < 0x80) {
      std::size_t length = bytes[position++];
      Need(length);
      return length;
    }
    return ReadLongLength();
  }
  std::size_t ReadLongLength();
  // Keys and most texts are ASCII, which needs no decoding to be known valid.
  static bool IsAscii(std::string_view text) {
    const char* at = text.data();
    std::size_t left = text.size();
    for (; left >= 8; left -= 8, at += 8) {
      std::uint64_t word;
      std::memcpy(&word, at, 8);
      if (word & 0x8080808080808080ull) return false;
    }
    for (; left > 0; --left, ++at)
      if (static_cast<unsigned char>(*at) & 0x80) return false;
    return true;
  }
  static std::string_view Checked(std::string_view raw, std::string& repaired);

  std::span<const std::uint8_t> bytes;
  std::size_t position = 0;
  int depth = 0;
};

}  // namespace OVFramework::Core
