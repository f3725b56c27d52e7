#pragma once
// Open-addressing index from text keys to positions in a list that the owner keeps; the owner passes a
// function that gives the key at a position. Saves look up hundreds of keys, where node-based maps spend
// most of their time allocating and chasing pointers.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace OVFramework::Core {

class KeyIndex {
 public:
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  template <class KeyAt>
  std::size_t Find(std::string_view key, const KeyAt& keyAt) const {
    if (slots.empty()) return npos;
    std::size_t mask = slots.size() - 1;
    for (std::size_t at = Hash(key) & mask;; at = (at + 1) & mask) {
      std::uint32_t position = slots[at];
      if (position == Empty) return npos;
      if (keyAt(position) == key) return position;
    }
  }

  // Records the key at `position`; `count` is the list's length including it.
  template <class KeyAt>
  void Insert(std::size_t position, std::string_view key, std::size_t count, const KeyAt& keyAt) {
    if (count * 2 > slots.size()) {
      Rebuild(count, keyAt);
      return;
    }
    Place(position, key);
  }

  // Indexes the first `count` keys of the list.
  template <class KeyAt>
  void Rebuild(std::size_t count, const KeyAt& keyAt) {
    std::size_t size = 64;  // fewer rebuilds while a store fills up
    while (size < count * 2) size *= 2;
    slots.assign(size, Empty);
    for (std::size_t position = 0; position < count; ++position) Place(position, keyAt(position));
  }

  void Clear() { slots.clear(); }

  static std::size_t Hash(std::string_view key);

 private:
  static constexpr std::uint32_t Empty = 0xFFFFFFFFu;
  void Place(std::size_t position, std::string_view key);

  std::vector<std::uint32_t> slots;  // a power of two, at most half full
};

}  // namespace OVFramework::Core
