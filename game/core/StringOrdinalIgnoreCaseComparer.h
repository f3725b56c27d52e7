#pragma once
// Equality of texts ignoring letter case, byte by byte. Case is folded for ASCII letters only; other
// characters must match exactly.
#include <cstddef>
#include <string_view>

namespace OVFramework::Utilities {

class StringOrdinalIgnoreCaseComparer {
 public:
  bool Equals(std::string_view x, std::string_view y) const;
  // Texts that are equal ignoring case hash alike.
  std::size_t GetHashCode(std::string_view s) const;

  // For unordered containers.
  bool operator()(std::string_view x, std::string_view y) const { return Equals(x, y); }
  std::size_t operator()(std::string_view s) const { return GetHashCode(s); }

  static const StringOrdinalIgnoreCaseComparer Default;
};

}  // namespace OVFramework::Utilities
