#pragma once
// Key compression of one save tree: the first occurrence of a key is written in full and numbered from
// 0, every later one as "$" plus that number. Reader and writer rebuild the same list because they meet
// the keys in the same order.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/KeyIndex.h"

namespace OVFramework::Core {

class BinaryWriter;

class KeyStore {
 public:
  // Writing: the key itself on its first occurrence, "$<position>" afterwards.
  std::string Add(std::string_view key);
  // Reading: resolves a "$<position>" reference (std::out_of_range for a position outside the list),
  // otherwise records the key on its first occurrence and returns it.
  std::string Get(std::string_view key);
  // Get without copies; the reference is valid until the next key is added.
  const std::string& Resolve(std::string&& key);
  // Get as a position in Keys(), which stays valid while more keys are added; `added` tells whether the
  // key was new to the store, and then `hash` is its KeyIndex::Hash.
  struct Resolved {
    std::size_t position;
    bool added;
    std::size_t hash;
  };
  Resolved ResolveEntry(std::string_view key);
  std::size_t ResolvePosition(std::string_view key) { return ResolveEntry(key).position; }
  const std::string& At(std::size_t position) const { return _keys[position]; }
  // Add, written straight into the binary form.
  void Write(BinaryWriter& writer, std::string_view key);

  // Whether the reader takes `key` as a reference: "$", an optional sign and ASCII digits only, other
  // than -1. Such keys cannot be stored literally, so the writer refuses them. A number past the 64-bit
  // range saturates: it is still a reference, to no key.
  static bool IsReference(std::string_view key, std::int64_t* position = nullptr) {
    if (key.empty() || key[0] != '$') return false;
    // The writer's own form, "$" and up to nine digits, read without the general parse.
    if (key.size() >= 2 && key.size() <= 10) {
      std::int64_t value = 0;
      std::size_t at = 1;
      for (; at < key.size() && key[at] >= '0' && key[at] <= '9'; ++at) value = value * 10 + (key[at] - '0');
      if (at == key.size()) {
        if (position) *position = value;
        return true;
      }
    }
    return ParseReference(key, position);
  }

  const std::vector<std::string>& Keys() const { return _keys; }

 private:
  static bool ParseReference(std::string_view key, std::int64_t* position);
  std::size_t Find(std::string_view key, std::size_t hash) const;
  std::size_t Remember(std::string_view key, std::size_t hash);

  std::vector<std::string> _keys;
  KeyIndex index;
};

}  // namespace OVFramework::Core
