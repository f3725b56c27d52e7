/*
 * Keeps the loaded rounds and the reserve, and moves rounds between them when a reload finishes.
 * TryReload checks and sets isReloading, picks a duration by mode and starts Reload, which waits
 * and then calls ReloadEnd. Disabling the component reaches ReloadEnd early instead. The reserve,
 * clipCount, is counted in rounds, not magazines.
 */
#include "game/gameplay/weapons/WeaponReloadSystem.h"

#include <algorithm>

#include "engine/bus/EventBus.h"
#include "engine/scene/GameObject.h"
#include "game/gameplay/weapons/IWeaponAnimator.h"
#include "game/gameplay/weapons/WeaponInput.h"
#include "game/model/Weapon.h"

namespace Ferrox::Runtime {

void WeaponReloadSystem::Awake() {
  audioSource = GetComponent<engine::AudioSource>();
  weaponAnimator = GetComponent<IWeaponAnimator>();
  if (!weapon) weapon = GetComponent<::Weapon>();
  WeaponData* data = weapon ? weapon->Data() : nullptr;
  if (!data) return;
  const ::Params& p = data->ParamsMod();
  bool picked = IsPickedNotOwned();
  maxBulletCount = p.ClipSize();
  maxClipCount = p.MaxBullet();
  bulletCount = std::min(maxBulletCount, p.ClipSize());
  // A picked weapon that is not owned starts with a full magazine and no reserve.
  clipCount = std::min(maxClipCount, picked ? 0 : p.MaxBullet());
}

bool WeaponReloadSystem::IsPickedNotOwned() const {
  WeaponData* data = weapon ? weapon->Data() : nullptr;
  return data && !data->Owned() && weapon->ID() && weapon->ID()->IsPicked();
}

void WeaponReloadSystem::OnEnable() {
  WeaponData* data = weapon ? weapon->Data() : nullptr;
  if (!data) return;
  const ::Params& p = data->ParamsMod();
  bool picked = weapon->ID() && weapon->ID()->IsPicked();
  // The not-owned case is set up again on each enable, while an owned picked weapon only gets its
  // magazine filled, without drawing on the reserve.
  if (picked && !data->Owned()) {
    maxBulletCount = p.ClipSize();
    maxClipCount = p.MaxBullet();
    bulletCount = std::min(maxBulletCount, p.ClipSize());
    clipCount = std::min(maxClipCount, 0);
  } else if (picked && bulletCount < p.ClipSize()) {
    bulletCount = std::min(maxBulletCount, p.ClipSize());
  }
}

void WeaponReloadSystem::OnDisable() {
  // Putting the weapon away mid-reload completes the reload at once.
  if (!reloadCoroutine.IsRunning()) return;
  // Stopped before ReloadEnd so that the routine cannot finish too and move the ammo twice.
  StopRoutine(reloadCoroutine);
  reloadCoroutine.Reset();
  ReloadEnd();
}

void WeaponReloadSystem::Update() {
  if (WeaponInput::Pressed(WeaponInput::Reload)) TryReload();
}

// The cap has to be set first, or the value is cut to the old one.
void WeaponReloadSystem::SetBulletCount(int value) { bulletCount = std::min(maxBulletCount, value); }

void WeaponReloadSystem::SetClipCount(int value) { clipCount = std::min(maxClipCount, value); }

bool WeaponReloadSystem::TryReload() {
  if (clipCount <= 0 || isReloading || bulletCount >= maxBulletCount) return false;
  isReloading = true;
  if (reloadMode == ReloadMode::Sequential)
    SequentialReload();
  else
    DefaultReload();
  return true;
}

float WeaponReloadSystem::TimeScale() const {
  WeaponData* data = weapon ? weapon->Data() : nullptr;
  if (!data) return 1;
  float base = data->Params().ReloadTime();
  if (base <= 0) return 1;
  return std::max(0.0f, data->ParamsMod().ReloadTime()) / base;
}

void WeaponReloadSystem::DefaultReload() {
  float t;
  // An empty magazine has its own animation state and duration.
  if (bulletCount <= 0) {
    if (weaponAnimator) weaponAnimator->SetReload(0);
    t = emptyReloadTime;
  } else {
    if (weaponAnimator) weaponAnimator->SetReload(1);
    t = normalReloadTime;
  }
  reloadTime = t * TimeScale();
  reloadCoroutine = StartRoutine(Reload(reloadTime));
}

float WeaponReloadSystem::CalculateMaxTime(float bullets, float maxBullets, float start, float iteration) {
  // One start phase plus one iteration per missing round: 3 of 8 loaded, 0.5 s each and a 1 s
  // start make 5 * 0.5 + 1 = 3.5 s.
  return (maxBullets - bullets) * iteration + start;
}

void WeaponReloadSystem::SequentialReload() {
  reloadTime = CalculateMaxTime(static_cast<float>(bulletCount), static_cast<float>(maxBulletCount),
                                startTime, iterationTime) *
               TimeScale();
  if (weaponAnimator) weaponAnimator->SetReload(1);
  // The rounds still arrive together when the routine ends, not one per iteration.
  reloadCoroutine = StartRoutine(Reload(reloadTime));
}

engine::Routine WeaponReloadSystem::Reload(float time) {
  engine::EventBus::Default().Publish(FP_WP_RELOAD_START);
  co_await engine::Wait::Seconds(time * 0.5f);
  if (weaponAnimator) {
    // The animator values are cleared halfway through, while the ammo moves only at the end.
    weaponAnimator->SetReload(-1);
    weaponAnimator->SetAttack(-1);
  }
  co_await engine::Wait::Seconds(time * 0.5f);
  // Cleared before ReloadEnd, so OnDisable finds no running reload to complete a second time.
  reloadCoroutine.Reset();
  ReloadEnd();
}

void WeaponReloadSystem::ReloadEnd() {
  // Counts and flags are settled before the end event goes out, so its listeners read the final
  // state.
  ReCalculateAmmo(reloadType);
  isReloading = false;
  reloadTime = 0;
  engine::EventBus::Default().Publish(FP_WP_RELOAD_END);
}

void WeaponReloadSystem::ReCalculateAmmo(ReloadType type) {
  if (type == ReloadType::Realistic)
    RealisticCalculate();
  else if (type == ReloadType::Standard)
    StandardCalculate();
}

// With a full magazine in reserve, the old one is swapped out and its rounds are lost: 10 loaded
// and 90 in reserve become 30 and 60 at a cap of 30. A smaller reserve is added to what is loaded:
// 10 and 15 become 25 and 0.
void WeaponReloadSystem::RealisticCalculate() {
  int m = maxBulletCount;
  if (clipCount >= m) {
    bulletCount = m;
    clipCount -= m;
  } else {
    bulletCount = std::min(m, bulletCount + clipCount);
    clipCount = 0;
  }
}

// Only the missing rounds are taken: at a cap of 30, 10 and 90 become 30 and 70.
void WeaponReloadSystem::StandardCalculate() {
  int missing = maxBulletCount - bulletCount;
  if (clipCount < missing) {
    bulletCount += clipCount;
    clipCount = 0;
  } else {
    clipCount -= missing;
    bulletCount = maxBulletCount;
  }
}

int WeaponReloadSystem::AddClips(int value) {
  // A negative amount would drain the reserve.
  int added = std::min(std::max(0, value), maxBulletCount);
  // Returns what was really added, after limiting one call to a magazine's worth: with a magazine
  // of 30 and a reserve of 80 out of 90, asking for 50 tries 30, fills to 90 and returns 10.
  if (clipCount + added < maxClipCount) {
    clipCount += added;
    return added;
  }
  int old = clipCount;
  clipCount = maxClipCount;
  return std::max(0, maxClipCount - old);
}

bool WeaponReloadSystem::AddBullets(int value) {
  int sum = bulletCount + value;
  if (sum <= maxBulletCount) {
    bulletCount = sum;
    return true;
  }
  // Rounds beyond the magazine go to the reserve: 25 plus 10 at a cap of 30 leaves 5. On false
  // neither count has changed.
  int excess = sum - maxBulletCount;
  if (clipCount + excess >= maxBulletCount) return false;
  clipCount += excess;
  bulletCount = maxBulletCount;
  return true;
}

}  // namespace Ferrox::Runtime
