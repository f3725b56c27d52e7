/*
 * Picks the argument an event passes and, once a clip is loaded, extends its length to cover the
 * last key and puts its events in time order.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

namespace engine {

MessageArg AnimationEvent::Argument() const {
  if (hasInt) return intParameter;
  if (hasFloat) return floatParameter;
  if (!stringParameter.empty()) return stringParameter;
  return {};
}

void AnimationClip::OnLoaded() {
  float last = 0;
  for (auto& t : tracks)
    for (auto* c : {&t.positionX, &t.positionY, &t.positionZ, &t.rotationX, &t.rotationY, &t.rotationZ,
                    &t.scaleX, &t.scaleY, &t.scaleZ})
      last = std::max(last, c->EndTime());
  for (auto& c : curves) last = std::max(last, c.curve.EndTime());
  length = std::max(length, last);
  // Stable, so events at the same time keep their authored order.
  std::stable_sort(events.begin(), events.end(), [](auto& a, auto& b) { return a.time < b.time; });
}

}  // namespace engine
