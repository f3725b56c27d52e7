/*
 * Shows the weapon that the player's inventory reports as active. Bind remembers the player and
 * subscribes to weapon changes; each change runs Refresh, which passes the weapon's id and
 * reloading state to Set, and Set redraws everything. Update then repeats only the counter,
 * because bullet counts change without a weapon event.
 */
#include "game/ui/level/UIHUDWeaponDisplay.h"

#include "engine/base/Format.h"
#include "game/core/App.h"
#include "game/model/ProfileData.h"
#include "game/model/WeaponData.h"

using OVFramework::Framework::App;

// Redraw does not read the current flag, so it may be stored afterwards; the flag only decides
// whether Update keeps the counter fresh.
void UIHUDWeaponDisplay::Set(Ferrox::Runtime::WeaponID* weaponID,
                             Ferrox::Runtime::IWeaponReloading* reloading, bool current) {
  _weaponId = weaponID;
  _weaponReloading = reloading;
  Redraw();
  _current = current;
}

// The caller must keep the returned subscription for as long as it wants changes followed, as the
// HUD does in its player set; a player without an inventory yields an empty one.
engine::Subscription UIHUDWeaponDisplay::Bind(engine::GameObject& player) {
  holder = &player;
  auto* inventory = player.GetComponentInChildren<Ferrox::Runtime::IInventory>(true);
  if (!inventory) return {};
  auto sub = inventory->OnWeaponChanged().Subscribe([this] { Refresh(); });
  // The holder may have drawn its first weapon before this HUD was bound: show it now.
  Refresh();
  return sub;
}

void UIHUDWeaponDisplay::Refresh() {
  // The player is looked up through the reference each time, so a change after it has gone ends
  // here without drawing.
  engine::GameObject* p = holder.get();
  auto* inventory = p ? p->GetComponentInChildren<Ferrox::Runtime::IInventory>(true) : nullptr;
  if (!inventory) return;
  Ferrox::Runtime::WeaponID* id = inventory->GetActiveWeaponID();
  engine::Transform* weapon = inventory->GetActiveWeaponTransform();
  auto* reloading = weapon ? weapon->GetComponent<Ferrox::Runtime::IWeaponReloading>() : nullptr;
  // A weapon without a magazine or an id leaves the display as it was.
  if (id && reloading) Set(id, reloading, true);
}

void UIHUDWeaponDisplay::Redraw() {
  if (_weaponId) {
    if (engine::Image* img = _weaponSprite.get()) {
      img->gameObject().SetActive(true);
      img->SetSprite(_weaponId->GetImage());
    }
    if (engine::Text* name = _weaponName.get()) name->SetText(_weaponId->LocalizedDisplayName());
    if (engine::GameObject* trial = _trailObj.get()) {
      ProfileData* user = App::User();
      WeaponData* trying = user ? user->TryingWeapon() : nullptr;
      // The trial marker shows only if the profile has a weapon on trial and it equals the
      // displayed one; without a profile it is hidden.
      trial->SetActive(trying && trying->Weapon() && trying->Weapon()->Equals(_weaponId));
    }
  }
  RedrawCounter();
}

void UIHUDWeaponDisplay::RedrawCounter() {
  engine::Text* clip = _clipText.get();
  if (!clip) return;
  Ferrox::Runtime::IWeaponReloading* r = _weaponReloading.get();
  // No reloading state hides the counter; otherwise 12 bullets and 90 in reserve read 12/90, the
  // 12 in the larger coloured style.
  clip->gameObject().SetActive(r != nullptr);
  if (r) clip->SetText(engine::Format(kClipFormat, r->GetBulletCount(), r->GetClipCount()));
}

void UIHUDWeaponDisplay::Update() {
  if (_current) RedrawCounter();
}
