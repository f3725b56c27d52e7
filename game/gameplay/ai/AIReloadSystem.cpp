/*
 * Counts rounds down and refills the magazine through a timed routine, with isReloading keeping a
 * second reload from starting meanwhile.
 */
#include "game/gameplay/ai/AIReloadSystem.h"

#include "engine/scene/GameObject.h"
#include "game/core/AudioSourceExtension.h"

namespace Ferrox::AI {

void AIReloadSystem::Awake() { audioSource.Reset(GetComponent<engine::AudioSource>()); }

void AIReloadSystem::OnEnable() {
  // A set flag with no routine running means the wait was cut off. The flag is cleared first,
  // because StartRelading returns while it is set.
  if (!isReloading || RunningRoutineCount() > 0) return;
  isReloading = false;
  if (bulletCount == 0) StartRelading();
}

void AIReloadSystem::BulletSubtraction() {
  if (bulletCount > 0) --bulletCount;
  if (bulletCount == 0) StartRelading();
}

bool AIReloadSystem::AddBullets(int value) {
  if (bulletCount >= maxBulletCount) return false;
  // All or nothing: 30 rounds plus 2 exceeds 31, so none is added.
  if (bulletCount + value > maxBulletCount) return false;
  bulletCount += value;
  return true;
}

bool AIReloadSystem::TryReload() {
  StartRelading();
  return isReloading;
}

void AIReloadSystem::StartRelading() {
  if (isReloading) return;
  StartRoutine(Reload());
}

engine::Routine AIReloadSystem::Reload() {
  isReloading = true;
  if (reloadSound)
    OVFramework::Framework::Audio::AudioSourceExtension::PlayOneShotExt(audioSource.get(), reloadSound);
  co_await engine::Wait::Seconds(reloadTime);
  bulletCount = maxBulletCount;
  isReloading = false;
}

}  // namespace Ferrox::AI
