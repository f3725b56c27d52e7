#pragma once
// Key compression of one save tree: the first occurrence of a key is written in full and numbered from
// 0, every later one as "$" plus that number. Reader and writer rebuild the same list because they meet
// the keys in the same order.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace OVFramework::Core {

class KeyStore {
 public:
  // Writing: the key itself on its first occurrence, "$<position>" afterwards.
  std::string Add(std::string_view key);
  // Reading: resolves a "$<position>" reference (std::out_of_range for a position outside the list),
  // otherwise records the key on its first occurrence and returns it.
  std::string Get(std::string_view key);

  // Whether the reader takes `key` as a reference: "$" followed by a decimal integer other than -1.
  // Such keys cannot be stored literally, so the writer refuses them.
  static bool IsReference(std::string_view key, std::int32_t* position = nullptr);

  const std::vector<std::string>& Keys() const { return _keys; }

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };

  std::vector<std::string> _keys;
  std::unordered_map<std::string, std::size_t, Hash, std::equal_to<>> index;
};

}  // namespace OVFramework::Core
