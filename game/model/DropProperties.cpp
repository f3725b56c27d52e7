/*
 * Implements equality and hashing for drop settings. Both cover the same five fields, so a field
 * added to one belongs in the other too.
 */
#include "game/model/DropProperties.h"

#include <functional>

namespace Ferrox::Runtime {

const DropProperties DropProperties::Empty;

namespace {
void Combine(std::size_t& seed, std::size_t value) {
  // Mixing in the shifted seed makes the result depend on order, so swapped rotation components
  // generally hash differently.
  seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}
}  // namespace

bool DropProperties::Equals(const DropProperties& other) const {
  // The object and the sound are compared by address, not by content.
  return force == other.force && distance == other.distance && GetDropObject() == other.GetDropObject() &&
         soundEffect == other.soundEffect && rotation == other.rotation;
}

std::size_t DropProperties::GetHashCode() const {
  std::size_t seed = 0;
  Combine(seed, std::hash<const void*>{}(GetDropObject()));
  Combine(seed, std::hash<float>{}(force));
  Combine(seed, std::hash<const void*>{}(soundEffect));
  Combine(seed, std::hash<float>{}(distance));
  Combine(seed, std::hash<float>{}(rotation.x));
  Combine(seed, std::hash<float>{}(rotation.y));
  Combine(seed, std::hash<float>{}(rotation.z));
  return seed;
}

}  // namespace Ferrox::Runtime
