#include "game/core/SaveStream.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace OVFramework::Core {

SaveStream::Rc4::Rc4(std::span<const std::uint8_t> keyBytes) {
  if (keyBytes.empty() || keyBytes.size() > key.size())
    throw std::invalid_argument("RC4 key must be 1 to 256 bytes");
  std::copy(keyBytes.begin(), keyBytes.end(), key.begin());
  keyLength = keyBytes.size();
  Reset();
}

void SaveStream::Rc4::Reset() {
  for (int n = 0; n < 256; ++n) state[static_cast<std::size_t>(n)] = static_cast<std::uint8_t>(n);
  std::uint8_t k = 0;
  for (std::size_t n = 0; n < 256; ++n) {
    k = static_cast<std::uint8_t>(k + state[n] + key[n % keyLength]);
    std::swap(state[n], state[k]);
  }
  i = 0;
  j = 0;
}

void SaveStream::Rc4::Process(std::span<std::uint8_t> block) {
  // Local indices: stores into the byte state could alias the members and force reloads every byte.
  std::uint8_t a = i, b = j;
  std::uint8_t* s = state.data();
  for (auto& byte : block) {
    a = static_cast<std::uint8_t>(a + 1);
    std::uint8_t sa = s[a];
    b = static_cast<std::uint8_t>(b + sa);
    std::uint8_t sb = s[b];
    s[a] = sb;
    s[b] = sa;
    byte ^= s[static_cast<std::uint8_t>(sa + sb)];
  }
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
