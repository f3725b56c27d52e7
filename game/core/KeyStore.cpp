#include "game/core/KeyStore.h"

#include <charconv>
#include <stdexcept>

#include "game/core/BinaryWriter.h"

namespace OVFramework::Core {

namespace {

bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

bool KeyStore::IsReference(std::string_view key, std::int32_t* position) {
  if (key.empty() || key[0] != '$') return false;
  std::string_view rest = key.substr(1);
  // Integer parsing as the format's reader has it: surrounding white space and a sign are allowed.
  while (!rest.empty() && IsWhite(rest.front())) rest.remove_prefix(1);
  while (!rest.empty() && IsWhite(rest.back())) rest.remove_suffix(1);
  bool negative = false;
  if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) {
    negative = rest[0] == '-';
    rest.remove_prefix(1);
  }
  if (rest.empty()) return false;
  std::int64_t value = 0;
  for (char c : rest) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
    if (value > 2147483648LL) return false;
  }
  if (negative) value = -value;
  if (value > 2147483647LL || value < -2147483648LL) return false;
  if (value == -1) return false;
  if (position) *position = static_cast<std::int32_t>(value);
  return true;
}

std::size_t KeyStore::Remember(std::string_view key) {
  if (index.empty()) index.reserve(64);
  std::size_t position = _keys.size();
  index.emplace(_keys.emplace_back(key), position);
  return position;
}

std::string KeyStore::Add(std::string_view key) {
  auto found = index.find(key);
  if (found != index.end()) return "$" + std::to_string(found->second);
  Remember(key);
  return std::string(key);
}

void KeyStore::Write(BinaryWriter& writer, std::string_view key) {
  auto found = index.find(key);
  if (found == index.end()) {
    Remember(key);
    writer.WriteString(key);
    return;
  }
  char text[16] = {'$'};
  auto end = std::to_chars(text + 1, text + sizeof text, found->second).ptr;
  writer.WriteString(std::string_view(text, static_cast<std::size_t>(end - text)));
}

std::string KeyStore::Get(std::string_view key) {
  std::int32_t position = 0;
  if (IsReference(key, &position)) {
    if (position < 0 || static_cast<std::size_t>(position) >= _keys.size())
      throw std::out_of_range("save key reference outside the key list");
    return _keys[static_cast<std::size_t>(position)];
  }
  if (index.find(key) == index.end()) Remember(key);
  return std::string(key);
}

}  // namespace OVFramework::Core
