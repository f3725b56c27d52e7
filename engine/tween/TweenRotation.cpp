/*
 * Interpolates Euler angles, not quaternions, so turns beyond 180 degrees are kept.
 */
#include "engine/tween/TweenRotation.h"

#include "engine/scene/Transform.h"

namespace engine {

void TweenRotation::Apply(float progress) {
  transform().SetLocalEulerAngles(Vector3::LerpUnclamped(from, to, progress));
}

}  // namespace engine
