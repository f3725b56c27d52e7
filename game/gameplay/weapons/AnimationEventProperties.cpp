/*
 * Defines the shared empty values and the hashes, each built from the same fields that its type's
 * equality compares.
 */
#include "game/gameplay/weapons/AnimationEventProperties.h"

#include <functional>

namespace Ferrox::Runtime {

const AnimationEventProperty::EventProperty AnimationEventProperty::EventProperty::Empty;
const AnimationEventProperty AnimationEventProperty::Empty;

std::size_t AnimationEventProperty::EventProperty::GetHashCode() const {
  std::size_t h = std::hash<float>{}(animationTime);
  h = h * 31 + std::hash<const void*>{}(soundEffect);
  return h * 31 + shakeProperties.Hash();
}

// Leaves the events out, because entries that compare equal must hash alike.
std::size_t AnimationEventProperty::GetHashCode() const { return std::hash<std::string>{}(animationName); }

}  // namespace Ferrox::Runtime
