#pragma once
// Key compression of one save tree: the first occurrence of a key is written in full and numbered from
// 0, every later one as "$" plus that number. Reader and writer rebuild the same list because they meet
// the keys in the same order.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace OVFramework::Core {

class BinaryWriter;

class KeyStore {
 public:
  // Writing: the key itself on its first occurrence, "$<position>" afterwards.
  std::string Add(std::string_view key);
  // Reading: resolves a "$<position>" reference (std::out_of_range for a position outside the list),
  // otherwise records the key on its first occurrence and returns it.
  std::string Get(std::string_view key);
  // Add, written straight into the binary form.
  void Write(BinaryWriter& writer, std::string_view key);

  // Whether the reader takes `key` as a reference: "$" followed by a decimal integer other than -1.
  // Such keys cannot be stored literally, so the writer refuses them.
  static bool IsReference(std::string_view key, std::int32_t* position = nullptr);

  std::vector<std::string> Keys() const { return {_keys.begin(), _keys.end()}; }

 private:
  std::size_t Remember(std::string_view key);

  // A deque keeps every key where it is, so the index can look at the keys without copies of its own.
  std::deque<std::string> _keys;
  std::unordered_map<std::string_view, std::size_t> index;
};

}  // namespace OVFramework::Core
