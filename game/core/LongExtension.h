/*
 * Compares floats by absolute difference, bound included; NaN and equal infinities give false.
 */
#pragma once
#include <cmath>

namespace OVFramework::Utilities::LongExtension {

inline bool AproximatelyEquals(float a, float b, float tolerance) { return std::fabs(a - b) <= tolerance; }

}  // namespace OVFramework::Utilities::LongExtension
