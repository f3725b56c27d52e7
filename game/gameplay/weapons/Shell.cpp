/*
 * Gives a casing one roll for its clink per spawn: the first collision sets the flag even when the
 * roll fails.
 */
#include "game/gameplay/weapons/Shell.h"

#include "engine/base/Random.h"
#include "engine/scene/GameObject.h"
#include "game/core/SoundManager.h"

namespace Ferrox::Runtime {

void Shell::OnCollisionEnter(const engine::Collision&) {
  if (_collised) return;
  if (engine::Random::Value() < _rate)
    OVFramework::Framework::Audio::SoundManager::PlayClipAt(_collisionClip, transform().Position());
  _collised = true;
}

}  // namespace Ferrox::Runtime
