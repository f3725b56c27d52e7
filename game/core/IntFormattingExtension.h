#pragma once
#include <string>

namespace OVFramework::Utilities::IntFormattingExtension {

// Through the shared big-number formatter.
std::string FormattedString(int value);
// 0 gives empty text; 1..3999 the Roman numeral; anything else throws std::out_of_range.
std::string ToRoman(int number);

}  // namespace OVFramework::Utilities::IntFormattingExtension
