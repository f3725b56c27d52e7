#include "game/core/KeyIndex.h"

namespace OVFramework::Core {

std::size_t KeyIndex::Hash(std::string_view key) {
  // FNV-1a with a final mix, so that keys differing only in their last characters spread over the low bits.
  std::uint64_t hash = 14695981039346656037ull;
  for (char c : key) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  hash ^= hash >> 33;
  hash *= 0xff51afd7ed558ccdull;
  hash ^= hash >> 33;
  return static_cast<std::size_t>(hash);
}

void KeyIndex::Place(std::size_t position, std::string_view key) {
  std::size_t mask = slots.size() - 1;
  std::size_t at = Hash(key) & mask;
  while (slots[at] != Empty) at = (at + 1) & mask;
  slots[at] = static_cast<std::uint32_t>(position);
}

}  // namespace OVFramework::Core
