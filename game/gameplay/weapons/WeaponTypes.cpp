/*
 * Registers the weapon, inventory, HUD and powerup component types with the engine under string
 * names. The work sits in one function whose body runs a single time, however often the function
 * is called. Each entry pairs a C++ type with a literal name, and the two are independent:
 * renaming a class leaves its registered name as it was.
 */
#include "engine/scene/TypeRegistration.h"
#include "game/gameplay/GameplayTypes.h"
#include "game/gameplay/weapons/AnimationEventProperties.h"
#include "game/gameplay/weapons/AudioEvent.h"
#include "game/gameplay/weapons/Crosshair.h"
#include "game/gameplay/weapons/DecalHelper.h"
#include "game/gameplay/weapons/DecalProperties.h"
#include "game/gameplay/weapons/Destroyer.h"
#include "game/gameplay/weapons/ExplosionProperties.h"
#include "game/gameplay/weapons/FPAssassitAim.h"
#include "game/gameplay/weapons/Grenade.h"
#include "game/gameplay/weapons/HUDManager.h"
#include "game/gameplay/weapons/KeyboardInventories.h"
#include "game/gameplay/weapons/LevelPowerups.h"
#include "game/gameplay/weapons/PhysicsBullet.h"
#include "game/gameplay/weapons/PickableItem.h"
#include "game/gameplay/weapons/PoolDestroyer.h"
#include "game/gameplay/weapons/PoolManager.h"
#include "game/gameplay/weapons/RPGAnimationEvent.h"
#include "game/gameplay/weapons/RayBullet.h"
#include "game/gameplay/weapons/Shell.h"
#include "game/gameplay/weapons/SimpleInventoryMobile.h"
#include "game/gameplay/weapons/SpreadProperties.h"
#include "game/gameplay/weapons/ThrowingWeaponSystem.h"
#include "game/gameplay/weapons/WeaponAnimationSystem.h"
#include "game/gameplay/weapons/WeaponMeleeSystem.h"
#include "game/gameplay/weapons/WeaponReloadSystem.h"
#include "game/gameplay/weapons/WeaponShootingBullet.h"
#include "game/gameplay/weapons/WeaponShootingSystem.h"

namespace Ferrox {

void RegisterWeaponTypes() {
  // A function-local static is initialised on the first call alone, and the language makes
  // concurrent first calls wait for it. The list runs as a side effect of that initialisation. If
  // an entry threw, the static would stay uninitialised and the next call would start again from
  // the top.
  static const bool done = [] {
    using engine::RegisterType;
    using namespace Runtime;
    RegisterType<SimpleInventoryMobile>("SimpleInventoryMobile");
    RegisterType<SimpleInventory>("SimpleInventory");
    RegisterType<AdvancedInventory>("AdvancedInventory");
    RegisterType<WeaponShootingSystem>("WeaponShootingSystem");
    RegisterType<WeaponShootingBullet>("WeaponShootingBullet");
    RegisterType<Shell>("Shell");
    RegisterType<RPGAnimationEvent>("RPGAnimationEvent");
    RegisterType<WeaponReloadSystem>("WeaponReloadSystem");
    RegisterType<WeaponAnimationSystem>("WeaponAnimationSystem");
    RegisterType<AnimationEventProperties>("AnimationEventProperties");
    RegisterType<AudioEvent>("AudioEvent");
    RegisterType<RayBullet>("RayBullet");
    RegisterType<PhysicsBullet>("PhysicsBullet");
    RegisterType<ExplosionProperties>("ExplosionProperties");
    RegisterType<SpreadProperties>("SpreadProperties");
    RegisterType<DecalProperties>("DecalProperties");
    RegisterType<DecalRecycler>("DecalRecycler");
    // The registered name drops the UI qualifier, so it has to be looked up as plain "Crosshair".
    RegisterType<UI::Crosshair>("Crosshair");
    RegisterType<UI::HUDManager>("HUDManager");
    RegisterType<PoolDestroyer>("PoolDestroyer");
    RegisterType<PoolManager>("PoolManager");
    RegisterType<Destroyer>("Destroyer");
    RegisterType<PickableItem>("PickableItem");
    RegisterType<WeaponMeleeSystem>("WeaponMeleeSystem");
    RegisterType<FPAssassitAim>("FPAssassitAim");
    RegisterType<ThrowingWeaponSystem>("ThrowingWeaponSystem");
    RegisterType<ThrowController>("ThrowController");
    RegisterType<Grenade>("Grenade");
    RegisterType<ThrowGrenadeSystem>("ThrowGrenadeSystem");
    RegisterType<PowerupManagerLink>("PowerupManagerLink");
    using namespace OVFramework::Framework::Powerup;
    // The directive above nominates a namespace outside Ferrox, so its names are looked up as if
    // they were global. A type of the same name in Ferrox or Runtime would be picked first,
    // without an ambiguity error.
    RegisterType<PowerupMedkit>("PowerupMedkit");
    RegisterType<PowerupGrenade>("PowerupGrenade");
    RegisterType<PowerupBomb>("PowerupBomb");
    RegisterType<PowerupManager>("PowerupManager");
    // The value only gives the static something to hold; the cast to void below keeps it from
    // being reported as unused.
    return true;
  }();
  (void)done;
}

}  // namespace Ferrox
