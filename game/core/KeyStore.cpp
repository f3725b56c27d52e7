/*
 * Holds the distinct keys of a save and turns repeats into "$" references and back. _keys owns the
 * texts in order of first occurrence, and index finds a text's position by its hash, so both must
 * change together, which Remember does. Add and Write produce references, while Get and
 * ResolveEntry resolve them; all four record a new literal key, which keeps the numbering equal on
 * both sides.
 */
#include "game/core/KeyStore.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <stdexcept>

#include "game/core/BinaryWriter.h"

namespace OVFramework::Core {

// The key must not be empty, since substr(1) would throw; IsReference checks this before calling.
bool KeyStore::ParseReference(std::string_view key, std::int64_t* position) {
  std::string_view rest = key.substr(1);
  bool negative = false;
  if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) {
    negative = rest[0] == '-';
    rest.remove_prefix(1);
  }
  if (rest.empty()) return false;
  // Saturates instead of failing: an over-long number is still a reference, only to no key.
  constexpr std::int64_t limit = INT64_MAX / 10 - 1;
  std::int64_t value = 0;
  for (char c : rest) {
    if (c < '0' || c > '9') return false;
    // Below the limit the step cannot overflow; once saturated, the value stays at INT64_MAX,
    // whose negation still fits.
    value = value < limit ? value * 10 + (c - '0') : INT64_MAX;
  }
  if (negative) value = -value;
  // So "$-1" counts as a literal key, while "$-2" is a reference that later fails the range check.
  if (value == -1) return false;
  if (position) *position = value;
  return true;
}

constexpr std::size_t npos = KeyIndex::npos;

std::size_t KeyStore::Find(std::string_view key, std::size_t hash) const {
  return index.Find(key, hash, [this](std::size_t position) -> std::string_view { return _keys[position]; });
}

// Call only after Find has failed for this key, or the same text would take two positions.
std::size_t KeyStore::Remember(std::string_view key, std::size_t hash) {
  std::size_t position = _keys.size();
  // The index stores each position plus one in 32 bits, with zero meaning an empty slot, so
  // positions must stay below that range.
  if (position >= 0xFFFFFFF0u) throw std::length_error("too many distinct save keys");
  if (_keys.capacity() == 0) _keys.reserve(64);  // the first doublings would only move short keys about
  _keys.emplace_back(key);
  index.Insert(position, hash, _keys.size(),
               [this](std::size_t at) -> std::string_view { return _keys[at]; });
  return position;
}

std::string KeyStore::Add(std::string_view key) {
  std::size_t hash = KeyIndex::Hash(key);
  std::size_t found = Find(key, hash);
  if (found != npos) return "$" + std::to_string(found);
  Remember(key, hash);
  return std::string(key);
}

void KeyStore::Write(BinaryWriter& writer, std::string_view key) {
  std::size_t hash = KeyIndex::Hash(key);
  std::size_t found = Find(key, hash);
  if (found == npos) {
    Remember(key, hash);
    writer.WriteString(key);
    return;
  }
  // Positions below 0xFFFFFFF0 have at most ten digits, so with the "$" the text fits and to_chars
  // cannot run out of room.
  char text[16] = {'$'};
  auto end = std::to_chars(text + 1, text + sizeof text, found).ptr;
  writer.WriteString(std::string_view(text, static_cast<std::size_t>(end - text)));
}

KeyStore::Resolved KeyStore::ResolveEntry(std::string_view key) {
  std::int64_t position = 0;
  if (IsReference(key, &position)) {
    if (position < 0 || static_cast<std::size_t>(position) >= _keys.size())
      throw std::out_of_range("save key reference outside the key list");
    // No hash is computed for a reference, so the 0 is only a filler; callers may use hash when
    // added is true.
    return {static_cast<std::size_t>(position), false, 0};
  }
  std::size_t hash = KeyIndex::Hash(key);
  std::size_t found = Find(key, hash);
  if (found != npos) return {found, false, hash};
  return {Remember(key, hash), true, hash};
}

const std::string& KeyStore::Resolve(std::string&& key) { return _keys[ResolvePosition(key)]; }

std::string KeyStore::Get(std::string_view key) {
  std::int64_t position = 0;
  if (IsReference(key, &position)) {
    if (position < 0 || static_cast<std::size_t>(position) >= _keys.size())
      throw std::out_of_range("save key reference outside the key list");
    return _keys[static_cast<std::size_t>(position)];
  }
  std::size_t hash = KeyIndex::Hash(key);
  if (Find(key, hash) == npos) Remember(key, hash);
  return std::string(key);
}

}  // namespace OVFramework::Core
