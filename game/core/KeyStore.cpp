#include "game/core/KeyStore.h"

#include <algorithm>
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

namespace {

constexpr std::size_t npos = static_cast<std::size_t>(-1);

std::size_t HashOf(std::string_view key) {
  // FNV-1a: keys are short identifiers.
  std::uint64_t hash = 14695981039346656037ull;
  for (char c : key) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  // Final mix so that keys differing only in their last characters spread over the low bits.
  hash ^= hash >> 33;
  hash *= 0xff51afd7ed558ccdull;
  hash ^= hash >> 33;
  return static_cast<std::size_t>(hash);
}

}  // namespace

std::size_t KeyStore::Find(std::string_view key) const {
  if (slots.empty()) return npos;
  std::size_t mask = slots.size() - 1;
  for (std::size_t at = HashOf(key) & mask;; at = (at + 1) & mask) {
    std::uint32_t position = slots[at];
    if (position == Empty) return npos;
    if (_keys[position] == key) return position;
  }
}

void KeyStore::Rehash(std::size_t slotCount) {
  slots.assign(slotCount, Empty);
  std::size_t mask = slotCount - 1;
  for (std::size_t position = 0; position < _keys.size(); ++position) {
    std::size_t at = HashOf(_keys[position]) & mask;
    while (slots[at] != Empty) at = (at + 1) & mask;
    slots[at] = static_cast<std::uint32_t>(position);
  }
}

std::size_t KeyStore::Remember(std::string_view key) {
  std::size_t position = _keys.size();
  if (position >= Empty - 1) throw std::length_error("too many distinct save keys");
  _keys.emplace_back(key);
  if ((position + 1) * 2 > slots.size()) {
    Rehash(std::max<std::size_t>(64, slots.size() * 2));
  } else {
    std::size_t mask = slots.size() - 1;
    std::size_t at = HashOf(key) & mask;
    while (slots[at] != Empty) at = (at + 1) & mask;
    slots[at] = static_cast<std::uint32_t>(position);
  }
  return position;
}

std::string KeyStore::Add(std::string_view key) {
  std::size_t found = Find(key);
  if (found != npos) return "$" + std::to_string(found);
  Remember(key);
  return std::string(key);
}

void KeyStore::Write(BinaryWriter& writer, std::string_view key) {
  std::size_t found = Find(key);
  if (found == npos) {
    Remember(key);
    writer.WriteString(key);
    return;
  }
  char text[16] = {'$'};
  auto end = std::to_chars(text + 1, text + sizeof text, found).ptr;
  writer.WriteString(std::string_view(text, static_cast<std::size_t>(end - text)));
}

std::string KeyStore::Get(std::string_view key) {
  std::int32_t position = 0;
  if (IsReference(key, &position)) {
    if (position < 0 || static_cast<std::size_t>(position) >= _keys.size())
      throw std::out_of_range("save key reference outside the key list");
    return _keys[static_cast<std::size_t>(position)];
  }
  if (Find(key) == npos) Remember(key);
  return std::string(key);
}

}  // namespace OVFramework::Core
