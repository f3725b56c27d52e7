/*
 * Plays a random damage or death clip through SoundManager, with a time gate on the damage clips
 * only.
 */
#include "game/gameplay/player/FPSoundScript.h"

#include "engine/audio/AudioClip.h"
#include "engine/base/Random.h"
#include "engine/scene/Time.h"
#include "game/core/SoundManager.h"

namespace Ferrox::Runtime {

using OVFramework::Framework::Audio::SoundManager;

void FPSoundScript::PlayDamageClip() {
  if (damageClips.empty() || engine::Time::GameTime() < nextDamageTime) return;
  auto* clip =
      damageClips[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(damageClips.size())))];
  // An empty slot leaves the gate unchanged, so the next hit may try again at once.
  if (!clip) return;
  SoundManager::Play(clip, 1);
  // A 0.8 s clip started at 10 blocks others until 10.8.
  nextDamageTime = engine::Time::GameTime() + clip->Length();
}

void FPSoundScript::PlayDeathClip() {
  if (deathClips.empty()) return;
  auto* clip = deathClips[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(deathClips.size())))];
  if (clip) SoundManager::Play(clip, 1);
}

}  // namespace Ferrox::Runtime
