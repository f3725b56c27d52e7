#pragma once
// Random picks from lists, drawn from the engine's process-wide generator.
#include <span>
#include <vector>

#include "engine/base/Random.h"

namespace OVFramework::Utilities::ArrayExtension {

// A uniformly random element, or null for an empty list.
template <class T>
const T* Sample(std::span<const T> list) {
  if (list.empty()) return nullptr;
  return &list[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
}
template <class T>
const T* Sample(const std::vector<T>& list) {
  return Sample(std::span<const T>(list));
}

// An index drawn in proportion to the weights; -1 when they sum to nothing.
int SampleIndex(std::span<const float> weights);
inline int SampleIndex(const std::vector<float>& weights) {
  return SampleIndex(std::span<const float>(weights));
}
// The same walk for a given draw r in [0, sum of weights).
int SampleIndexAt(std::span<const float> weights, float r);

}  // namespace OVFramework::Utilities::ArrayExtension
