/*
 * Writes the interpolated scale, which can pass either end if the ease overshoots.
 */
#include "engine/tween/TweenScale.h"

#include "engine/scene/Transform.h"

namespace engine {

void TweenScale::Apply(float progress) {
  transform().SetLocalScale(Vector3::LerpUnclamped(from, to, progress));
}

}  // namespace engine
