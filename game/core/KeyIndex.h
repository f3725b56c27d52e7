#pragma once
// Open-addressing index from text keys to positions in a list that the owner keeps; the owner passes a
// function that gives the key at a position. Saves look up hundreds of keys, where node-based maps spend
// most of their time allocating and chasing pointers.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace OVFramework::Core {

class KeyIndex {
 public:
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  template <class KeyAt>
  std::size_t Find(std::string_view key, const KeyAt& keyAt) const {
    return Find(key, Hash(key), keyAt);
  }
  // With the key's Hash already at hand.
  template <class KeyAt>
  std::size_t Find(std::string_view key, std::size_t hash, const KeyAt& keyAt) const {
    if (slots.empty()) return npos;
    std::size_t mask = slots.size() - 1;
    const auto check = static_cast<std::uint32_t>(hash);
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
      const Slot& slot = slots[at];
      if (slot.next == 0) return npos;
      if (slot.hash == check && Same(keyAt(slot.next - 1), key)) return slot.next - 1;
    }
  }

  // Records the key at `position`; `count` is the list's length including it.
  template <class KeyAt>
  void Insert(std::size_t position, std::string_view key, std::size_t count, const KeyAt& keyAt) {
    Insert(position, Hash(key), count, keyAt);
  }
  template <class KeyAt>
  void Insert(std::size_t position, std::size_t hash, std::size_t count, const KeyAt& keyAt) {
    if (slots.empty()) {
      Rebuild(count - 1, keyAt, count);
    } else if (count * 2 > slots.size()) {
      Grow(count);
    }
    Place(position, hash);
  }

  // Indexes the first `count` keys of the list, with room for `expected` keys in all (a count the caller
  // has already bounded) so that filling up to it needs no growth.
  template <class KeyAt>
  void Rebuild(std::size_t count, const KeyAt& keyAt, std::size_t expected = 0) {
    Reset(SizeFor(count > expected ? count : expected));
    for (std::size_t position = 0; position < count; ++position) Place(position, Hash(keyAt(position)));
  }

  bool IsEmpty() const { return slots.empty(); }
  void Clear() { slots.clear(); }

  static std::size_t Hash(std::string_view key);

 private:
  // The low half of each key's hash is kept beside its position: growing needs no rehashing, and probes
  // compare texts only when the halves match. Tables stay far below 2^32 slots, so it is all of `at`.
  // Positions are stored plus one, so that an all-zero slot is empty and tables clear with memset.
  struct Slot {
    std::uint32_t next;
    std::uint32_t hash;
  };
  void Reset(std::size_t size) {
    slots.clear();
    slots.resize(size);
  }

  // Equality without a call to memcmp for the short keys that saves are made of.
  static bool Same(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    std::size_t n = a.size();
    if (n >= 8 && n <= 16) {
      std::uint64_t a0, a1, b0, b1;
      std::memcpy(&a0, a.data(), 8);
      std::memcpy(&b0, b.data(), 8);
      std::memcpy(&a1, a.data() + n - 8, 8);
      std::memcpy(&b1, b.data() + n - 8, 8);
      return ((a0 ^ b0) | (a1 ^ b1)) == 0;
    }
    if (n >= 4 && n < 8) {
      std::uint32_t a0, a1, b0, b1;
      std::memcpy(&a0, a.data(), 4);
      std::memcpy(&b0, b.data(), 4);
      std::memcpy(&a1, a.data() + n - 4, 4);
      std::memcpy(&b1, b.data() + n - 4, 4);
      return ((a0 ^ b0) | (a1 ^ b1)) == 0;
    }
    return a == b;
  }
  static std::size_t SizeFor(std::size_t count) {
    std::size_t size = 64;  // fewer growths while a store fills up
    while (size < count * 2) size *= 2;
    return size;
  }
  void Grow(std::size_t count);
  void Place(std::size_t position, std::size_t hash) {
    std::size_t mask = slots.size() - 1;
    std::size_t at = hash & mask;
    while (slots[at].next != 0) at = (at + 1) & mask;
    slots[at] = Slot{static_cast<std::uint32_t>(position + 1), static_cast<std::uint32_t>(hash)};
  }

  std::vector<Slot> slots;  // a power of two, at most half full
};

}  // namespace OVFramework::Core
