#pragma once
// Large amounts for display: below 1,000,000 whole with group separators, above that divided by 1000 up
// to seven times with the suffix K, M, B, T, Qa, Qi or Sx.
#include <cstdint>
#include <string>

namespace OVFramework::Utilities {

class BigNumberFormatter {
 public:
  // Divides in integer arithmetic, so 1,999,999 shows as 1,999K.
  std::string Format(int value) const;
  // Divides as a double and rounds, so 1,999,999 shows as 2,000K.
  std::string Format(std::int64_t value) const;

  static const BigNumberFormatter& Shared();
};

}  // namespace OVFramework::Utilities
