/*
 * Passes a damage source to the installed handler, dropping the call when either is missing, and
 * works out the bearing of a source from the player.
 */
#include "game/gameplay/player/PlayerHitMarker.h"

#include "engine/scene/Transform.h"

namespace Ferrox::Runtime {

void PlayerHitMarker::CreateHitMarkerObject(engine::Transform* from) {
  if (!from || !handler_()) return;
  handler_()(from);
}

float PlayerHitMarker::DirectionAngle(const engine::Transform& player, const engine::Vector3& source) {
  engine::Vector3 forward = player.Forward();
  forward.y = 0;
  engine::Vector3 to = source - player.Position();
  to.y = 0;
  // Without a horizontal direction no angle is defined, so a source directly overhead counts as
  // ahead.
  if (forward.SqrMagnitude() < 1e-12f || to.SqrMagnitude() < 1e-12f) return 0;
  return engine::Vector3::SignedAngle(forward, to, engine::Vector3::up);
}

}  // namespace Ferrox::Runtime
