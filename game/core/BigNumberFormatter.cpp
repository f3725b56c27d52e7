/*
 * Shortens a number by repeated division by 1000, with the count of divisions choosing the suffix.
 */
#include "game/core/BigNumberFormatter.h"

#include <string_view>

#include "engine/base/Format.h"

namespace OVFramework::Utilities {

namespace {

constexpr std::string_view kSuffixes[] = {"", "K", "M", "B", "T", "Qa", "Qi", "Sx"};
// The last index of kSuffixes; both loops stop here, so the lookup cannot run past the table.
constexpr int kMaxDivisions = 7;

}  // namespace

std::string BigNumberFormatter::Format(int value) const {
  int divisions = 0;
  // 2,500,000 is divided once and shows as 2,500K; negative values never enter the loop and print
  // in full.
  while (value > 999999 && divisions < kMaxDivisions) {
    value /= 1000;
    ++divisions;
  }
  return engine::Format("{0:N0}{1}", value, kSuffixes[divisions]);
}

std::string BigNumberFormatter::Format(std::int64_t value) const {
  if (value < 1000000) return engine::Format("{0:N0}{1}", value, kSuffixes[0]);
  double number = static_cast<double>(value);
  int divisions = 0;
  while (number >= 1000000 && divisions < kMaxDivisions) {
    number /= 1000;
    ++divisions;
  }
  return engine::Format("{0:N0}{1}", number, kSuffixes[divisions]);
}

const BigNumberFormatter& BigNumberFormatter::Shared() {
  static const BigNumberFormatter formatter;
  return formatter;
}

}  // namespace OVFramework::Utilities
