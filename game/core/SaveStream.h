#pragma once
// The cipher and checksum layer of the save file: blocks written are enciphered first and then added to
// the running CRC; blocks read are added to the CRC and then deciphered. Without a key it only counts.
#include <array>
#include <cstdint>
#include <span>

#include "engine/platform/Crc32.h"

namespace OVFramework::Core {

class SaveStream {
 public:
  // CRC-32 of everything added so far (reflected, polynomial 0xEDB88320).
  class Crc32 {
   public:
    void Add(std::span<const std::uint8_t> block) { running.Update(block); }
    std::uint32_t Value() const { return running.Value(); }
    static std::uint32_t Of(std::span<const std::uint8_t> bytes) { return engine::Crc32::Of(bytes); }

   private:
    engine::Crc32 running;
  };

  // The published RC4 cipher: key schedule over the whole key, keystream from its first byte on.
  class Rc4 {
   public:
    // The key must be 1 to 256 bytes long (std::invalid_argument otherwise).
    explicit Rc4(std::span<const std::uint8_t> key);
    // XORs the next keystream bytes over the block.
    void Process(std::span<std::uint8_t> block);
    // Starts the keystream again from its first byte.
    void Reset();

   private:
    std::array<std::uint8_t, 256> key{};
    std::size_t keyLength = 0;
    // Word entries: byte entries make every load a partial-register merge and slow the swap chain.
    std::array<std::uint32_t, 256> state{};
    std::uint32_t i = 0, j = 0;
  };

  // An empty key means no cipher.
  explicit SaveStream(std::span<const std::uint8_t> key);

  void Write(std::span<std::uint8_t> block);  // enciphers in place, then adds to the CRC
  void Read(std::span<std::uint8_t> block);   // adds to the CRC, then deciphers in place
  std::uint32_t Crc() const { return crc.Value(); }
  bool Enciphered() const { return hasCipher; }

 private:
  Crc32 crc;
  Rc4 cipher;
  bool hasCipher;
};

}  // namespace OVFramework::Core
