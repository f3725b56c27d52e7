/*
 * Writes the interpolated alpha through whatever FindAlpha returns, looked up afresh on each call;
 * without a target nothing happens.
 */
#include "engine/tween/TweenAlpha.h"

#include "engine/base/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenTargets.h"

namespace engine {

void TweenAlpha::Apply(float progress) {
  if (auto access = TweenTargets::FindAlpha(gameObject()))
    access.set(Mathf::LerpUnclamped(from, to, progress));
}

}  // namespace engine
