/*
 * Formats integers through the shared formatter, and rounds large doubles by scaling them down in
 * thousands, rounding the scaled value and scaling it back.
 */
#include "game/core/LongFormattingExtension.h"

#include <cmath>

#include "game/core/BigNumberFormatter.h"

namespace OVFramework::Utilities::LongFormattingExtension {

std::string FormattedString(std::int64_t value) { return BigNumberFormatter::Shared().Format(value); }

void GetFourToSixDigitsNumber(double v, double& result, double& multiplier) {
  result = v;
  multiplier = 1;
  // Would never get below the limit.
  if (!std::isfinite(v)) return;
  int exponent = 0;
  // Stops only at exponents divisible by 3: 12,345,678 becomes 12,345.678 with multiplier 1000, so
  // CeilingToSix returns 12,346,000.
  while (!(result <= 1000000 && exponent % 3 == 0)) {
    result /= 10;
    multiplier *= 10;
    ++exponent;
  }
}

double CeilingToSix(double v) {
  double result, multiplier;
  GetFourToSixDigitsNumber(v, result, multiplier);
  return std::ceil(result) * multiplier;
}

double RoundToSix(double v) {
  double result, multiplier;
  GetFourToSixDigitsNumber(v, result, multiplier);
  return std::nearbyint(result) * multiplier;
}

}  // namespace OVFramework::Utilities::LongFormattingExtension
