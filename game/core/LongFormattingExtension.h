#pragma once
#include <cstdint>
#include <string>

namespace OVFramework::Utilities::LongFormattingExtension {

// Through the shared big-number formatter.
std::string FormattedString(std::int64_t value);

// result = v / 1000^k for the least k that brings it to at most 1,000,000, and multiplier = 1000^k.
// NaN and infinities come back unchanged with a multiplier of 1.
void GetFourToSixDigitsNumber(double v, double& result, double& multiplier);
double CeilingToSix(double v);
// Halves go to the even neighbour.
double RoundToSix(double v);

}  // namespace OVFramework::Utilities::LongFormattingExtension
