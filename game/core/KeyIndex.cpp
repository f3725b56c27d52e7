#include "game/core/KeyIndex.h"

#include <cstring>

namespace OVFramework::Core {

std::size_t KeyIndex::Hash(std::string_view key) {
  // Eight bytes per step (keys are mostly short names), then a final mix so that keys differing only in
  // their last characters spread over the low bits.
  constexpr std::uint64_t multiplier = 0x9E3779B97F4A7C15ull;
  std::uint64_t hash = 0xCBF29CE484222325ull ^ (key.size() * multiplier);
  const char* at = key.data();
  std::size_t left = key.size();
  for (; left >= 8; left -= 8, at += 8) {
    std::uint64_t word;
    std::memcpy(&word, at, 8);
    hash = (hash ^ word) * multiplier;
    hash ^= hash >> 29;
  }
  // The tail from overlapping loads, which cover every byte once the length is mixed in.
  if (left >= 4) {
    std::uint32_t low, high;
    std::memcpy(&low, at, 4);
    std::memcpy(&high, at + left - 4, 4);
    hash = (hash ^ (low | static_cast<std::uint64_t>(high) << 32)) * multiplier;
  } else if (left > 0) {
    auto byte = [&](std::size_t n) { return static_cast<std::uint64_t>(static_cast<unsigned char>(at[n])); };
    hash = (hash ^ (byte(0) | byte(left / 2) << 8 | byte(left - 1) << 16)) * multiplier;
  }
  hash ^= hash >> 33;
  hash *= 0xff51afd7ed558ccdull;
  hash ^= hash >> 33;
  return static_cast<std::size_t>(hash);
}

void KeyIndex::Grow(std::size_t count) {
  std::vector<Slot> old = std::move(slots);
  Reset(SizeFor(count));
  for (const Slot& slot : old)
    if (slot.next != 0) Place(slot.next - 1, slot.hash);
}

}  // namespace OVFramework::Core
