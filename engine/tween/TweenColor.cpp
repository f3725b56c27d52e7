/*
 * Writes the interpolated colour through FindColor's accessor, looked up on each call; without a
 * target nothing happens.
 */
#include "engine/tween/TweenColor.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/TweenTargets.h"

namespace engine {

void TweenColor::Apply(float progress) {
  if (auto access = TweenTargets::FindColor(gameObject()))
    access.set(Color::LerpUnclamped(from, to, progress));
}

}  // namespace engine
