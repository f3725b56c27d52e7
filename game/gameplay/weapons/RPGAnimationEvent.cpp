/*
 * Swaps the launcher's two rocket objects: a shot hides the loaded one, which stays hidden until
 * the end of a reload shows it again.
 */
#include "game/gameplay/weapons/RPGAnimationEvent.h"

#include "game/gameplay/weapons/WeaponShootingSystem.h"

namespace Ferrox::Runtime {

void RPGAnimationEvent::OnEnable() {
  // The handler captures this component, so the subscription must end with OnDisable.
  if (auto* shooting = weaponShootingSystem.get())
    shotSubscription = shooting->Shoted().Subscribe([this] { Fire(); });
}

void RPGAnimationEvent::Fire() {
  if (auto* normal = bulletObjectNormal.get()) normal->SetActive(false);
}

void RPGAnimationEvent::ReloadStart() {
  if (auto* reload = bulletObjectReload.get()) reload->SetActive(true);
}

void RPGAnimationEvent::ReloadFinish() {
  if (auto* reload = bulletObjectReload.get()) reload->SetActive(false);
  if (auto* normal = bulletObjectNormal.get()) normal->SetActive(true);
}

}  // namespace Ferrox::Runtime
