#include "game/core/ArrayExtension.h"

#include <cmath>

namespace OVFramework::Utilities::ArrayExtension {

int SampleIndexAt(std::span<const float> weights, float r) {
  int lastPositive = -1;
  for (std::size_t i = 0; i < weights.size(); ++i) {
    if (weights[i] > 0) lastPositive = static_cast<int>(i);
    if (r < weights[i]) return static_cast<int>(i);
    r -= weights[i];
  }
  // Rounding in the running subtraction can walk past the end; the draw belongs to the last real weight.
  return lastPositive;
}

int SampleIndex(std::span<const float> weights) {
  float sum = 0;
  for (float w : weights) sum += w;
  if (!(sum > 0) || !std::isfinite(sum)) return -1;
  // The draw excludes the sum itself, which would fall past every weight.
  float r = engine::Random::Value() * sum;
  if (r >= sum) r = std::nextafter(sum, 0.0f);
  return SampleIndexAt(weights, r);
}

}  // namespace OVFramework::Utilities::ArrayExtension
