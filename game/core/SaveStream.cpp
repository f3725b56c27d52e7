#include "game/core/SaveStream.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace OVFramework::Core {

static_assert(std::endian::native == std::endian::little, "the keystream word is gathered little-endian");

SaveStream::Rc4::Rc4(std::span<const std::uint8_t> keyBytes) {
  if (keyBytes.empty() || keyBytes.size() > key.size())
    throw std::invalid_argument("RC4 key must be 1 to 256 bytes");
  std::copy(keyBytes.begin(), keyBytes.end(), key.begin());
  keyLength = keyBytes.size();
  Reset();
}

void SaveStream::Rc4::Reset() {
  for (std::uint32_t n = 0; n < 256; ++n) state[n] = n;
  std::uint32_t k = 0;
  for (std::size_t n = 0; n < 256; ++n) {
    k = (k + state[n] + key[n % keyLength]) & 0xff;
    std::swap(state[n], state[k]);
  }
  i = 0;
  j = 0;
}

void SaveStream::Rc4::Process(std::span<std::uint8_t> block) {
  // Local indices: stores into the state could alias the members and force reloads every byte.
  std::uint32_t a = i, b = j;
  std::uint32_t* s = state.data();
  auto next = [&]() -> std::uint32_t {
    a = (a + 1) & 0xff;
    std::uint32_t sa = s[a];
    b = (b + sa) & 0xff;
    std::uint32_t sb = s[b];
    s[a] = sb;
    s[b] = sa;
    return s[(sa + sb) & 0xff];
  };
  std::uint8_t* at = block.data();
  std::size_t left = block.size();
  // Eight keystream bytes gathered into one word: one load, XOR and store instead of eight.
  for (; left >= 8; left -= 8, at += 8) {
    // Written out: the steps are a serial chain anyway, and constant shifts spare a counter.
    std::uint64_t stream = next();
    stream |= static_cast<std::uint64_t>(next()) << 8;
    stream |= static_cast<std::uint64_t>(next()) << 16;
    stream |= static_cast<std::uint64_t>(next()) << 24;
    stream |= static_cast<std::uint64_t>(next()) << 32;
    stream |= static_cast<std::uint64_t>(next()) << 40;
    stream |= static_cast<std::uint64_t>(next()) << 48;
    stream |= static_cast<std::uint64_t>(next()) << 56;
    std::uint64_t word;
    std::memcpy(&word, at, 8);
    word ^= stream;
    std::memcpy(at, &word, 8);
  }
  for (; left > 0; --left, ++at) *at ^= static_cast<std::uint8_t>(next());
  i = a;
  j = b;
}

namespace {
constexpr std::uint8_t kNoKey[1] = {0};
}  // namespace

SaveStream::SaveStream(std::span<const std::uint8_t> key)
    : cipher(key.empty() ? std::span<const std::uint8_t>(kNoKey) : key), hasCipher(!key.empty()) {}

void SaveStream::Write(std::span<std::uint8_t> block) {
  if (hasCipher) cipher.Process(block);
  crc.Add(block);
}

void SaveStream::Read(std::span<std::uint8_t> block) {
  crc.Add(block);
  if (hasCipher) cipher.Process(block);
}

}  // namespace OVFramework::Core
