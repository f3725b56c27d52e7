/*
 * Compares and hashes text through one shared folding of a-z to A-Z; the two must keep using the
 * same folding, or equal keys would land in different buckets.
 */
#include "game/core/StringOrdinalIgnoreCaseComparer.h"

namespace OVFramework::Utilities {

namespace {

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

const StringOrdinalIgnoreCaseComparer StringOrdinalIgnoreCaseComparer::Default{};

bool StringOrdinalIgnoreCaseComparer::Equals(std::string_view x, std::string_view y) const {
  // Folding never changes the length, so texts of different sizes can't be equal.
  if (x.size() != y.size()) return false;
  for (std::size_t i = 0; i < x.size(); ++i)
    if (Upper(x[i]) != Upper(y[i])) return false;
  return true;
}

std::size_t StringOrdinalIgnoreCaseComparer::GetHashCode(std::string_view s) const {
  // FNV-1a over the upper-cased bytes.
  std::size_t hash = 14695981039346656037ull;
  for (char c : s) {
    // Through unsigned char, so a byte above 127 isn't sign-extended into the upper bits of the
    // hash.
    hash ^= static_cast<unsigned char>(Upper(c));
    hash *= 1099511628211ull;
  }
  return hash;
}

}  // namespace OVFramework::Utilities
