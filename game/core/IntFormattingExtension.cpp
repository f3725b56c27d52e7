/*
 * Turns ints into display text, either through the shared formatter or as Roman numerals.
 */
#include "game/core/IntFormattingExtension.h"

#include <stdexcept>

#include "game/core/BigNumberFormatter.h"

namespace OVFramework::Utilities::IntFormattingExtension {

std::string FormattedString(int value) { return BigNumberFormatter::Shared().Format(value); }

std::string ToRoman(int number) {
  if (number == 0) return std::string();
  if (number < 1 || number > 3999) throw std::out_of_range("insert value betwheen 1 and 3999");
  // Rows must run from largest to smallest and include the subtractive pairs for the greedy loop
  // to work: 1994 takes 1000, 900, 90 and 4, giving MCMXCIV.
  static constexpr struct {
    int value;
    const char* numeral;
  } kTable[] = {{1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"},
                {40, "XL"},  {10, "X"},   {9, "IX"},  {5, "V"},    {4, "IV"},  {1, "I"}};
  std::string out;
  for (const auto& row : kTable) {
    while (number >= row.value) {
      out += row.numeral;
      number -= row.value;
    }
  }
  return out;
}

}  // namespace OVFramework::Utilities::IntFormattingExtension
