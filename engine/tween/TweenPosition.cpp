/*
 * Sets the interpolated position in world or local space, whichever worldSpace selects on that
 * call.
 */
#include "engine/tween/TweenPosition.h"

#include "engine/scene/Transform.h"

namespace engine {

void TweenPosition::Apply(float progress) {
  Vector3 p = Vector3::LerpUnclamped(from, to, progress);
  if (worldSpace)
    transform().SetPosition(p);
  else
    transform().SetLocalPosition(p);
}

}  // namespace engine
