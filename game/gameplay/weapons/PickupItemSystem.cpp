/*
 * Decides when a touched item is collected and applies its effect to the inventory, the health or
 * the level. The trigger callbacks remember one item in contact, OnTriggerStay checks its used
 * flag and its key, and Pickup does the work by type. Marking the item used is what stops the next
 * contact step from collecting it again.
 */
#include "game/gameplay/weapons/PickupItemSystem.h"

#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "game/gameplay/level/GameManager.h"
#include "game/gameplay/player/IHealth.h"
#include "game/gameplay/weapons/IInventory.h"
#include "game/gameplay/weapons/IWeaponReloading.h"
#include "game/gameplay/weapons/LevelLink.h"
#include "game/model/WeaponID.h"

namespace Ferrox::Runtime {

namespace {
// Looks only at the collider's own object, so the component must sit beside the trigger.
PickableItem* PickableOn(engine::Collider& other) { return other.GetComponent<PickableItem>(); }
}  // namespace

void PickupItemSystem::Initialize(IInventory* inv, IHealth* hp) {
  inventory = inv;
  health = hp;
}

void PickupItemSystem::OnTriggerEnter(engine::Collider& other) { item = PickableOn(other); }

void PickupItemSystem::OnTriggerStay(engine::Collider& other) {
  PickableItem* current = item.get();
  if (!current) {
    // Collected on a later contact step.
    if (PickableItem* found = PickableOn(other)) item = found;
    return;
  }
  // Works on the remembered item, not on the collider passed in, so a second item touched at the
  // same time is not collected through this call.
  if (current->IsUsed()) return;
  if (current->GetProcessingType() == PickableItem::PickupType::Auto) {
    Pickup(current);
  } else if (auto key = current->GetPickUpKey(); key && engine::Input::GetKeyDown(*key)) {
    Pickup(current);
  }
}

void PickupItemSystem::OnTriggerExit(engine::Collider& other) {
  if (PickableOn(other)) item = nullptr;
}

// Does not test IsUsed itself, so a direct caller must. Cases that return skip the prompt, and
// those that break reach it.
void PickupItemSystem::Pickup(PickableItem* pickable) {
  if (!pickable) return;
  int amount = 0;
  switch (pickable->GetObjectType()) {
    case PickableItem::ItemType::Weapon: {
      IInventory* holder = inventory.get();
      WeaponID* weapon = pickable->GetWeapon();
      // A weapon already in hand leaves the item unused, so it can still be collected after a
      // switch to another weapon.
      if (!holder || SameWeapon(weapon, holder->GetActiveWeaponID())) return;
      if (!pickable->AutoActivate()) {
        pickable->IsUsed(true);
        return;
      }
      // Used up only when the holder takes the weapon (a switch in progress refuses it).
      weapon->SetIsPicked(true);
      if (holder->ActivateWeapon(weapon)) {
        pickable->IsUsed(true);
      } else {
        // Undoes the mark; the item stays unused and the next contact step tries again.
        weapon->SetIsPicked(false);
      }
      return;
    }
    case PickableItem::ItemType::Ammo: {
      IInventory* holder = inventory.get();
      engine::Transform* active = holder ? holder->GetActiveWeaponTransform() : nullptr;
      auto* ammo = active ? active->GetComponent<IWeaponReloading>() : nullptr;
      if (!holder)
        engine::Log::Error("AmmoProcessing:don't find inventory.");
      else if (!active)
        engine::Log::Error("AmmoProcessing:miss weapon");
      else if (!ammo)
        engine::Log::Error("AmmoProcessing:weapon {} miss weapon reloading component.", active->Name());
      else
        amount = ammo->AddClips(pickable->GetValue());
      pickable->IsUsed(true);
      break;
    }
    case PickableItem::ItemType::HealthBox: {
      IHealth* hp = health.get();
      // A box does not bring the dead back, nor heal after the level has ended.
      if (!hp || !hp->IsAlive() || !LevelLink::IsPlaying()) return;
      // A box of 25 at health 40 passes 65 to SetHealth.
      hp->SetHealth(hp->GetHealth() + pickable->GetValue());
      pickable->IsUsed(true);
      amount = pickable->GetValue();
      break;
    }
    case PickableItem::ItemType::SoftCurrency: {
      if (auto* level = GameManager::Instance()) level->AddPickedCoin(pickable->GetValue());
      pickable->IsUsed(true);
      amount = pickable->GetValue();
      break;
    }
  }
  if (auto& prompt = promptHook()) prompt(pickable->GetObjectType(), amount);
}

}  // namespace Ferrox::Runtime
