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
  // Add, written straight into the binary form.
  void Write(BinaryWriter& writer, std::string_view key);

  // Whether the reader takes `key` as a reference: "$" followed by a decimal integer other than -1.
  // Such keys cannot be stored literally, so the writer refuses them.
  static bool IsReference(std::string_view key, std::int32_t* position = nullptr);

  const std::vector<std::string>& Keys() const { return _keys; }

 private:
  std::size_t Find(std::string_view key) const;
  std::size_t Remember(std::string_view key);

  std::vector<std::string> _keys;
  KeyIndex index;
};

}  // namespace OVFramework::Core
