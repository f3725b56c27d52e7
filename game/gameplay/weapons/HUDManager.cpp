/*
 * Polls the player's inventory and health in each LateUpdate and copies them into the widgets.
 * Awake finds the sources once, and TakeWeapon refreshes the weapon and its ammunition source
 * whenever the active weapon changes. The Processing methods write the text and bar, skipping
 * health and counts that have not changed. The message window is separate and driven only by its
 * callers.
 */
#include "game/gameplay/weapons/HUDManager.h"

#include "engine/base/Mathf.h"
#include "engine/base/Random.h"
#include "engine/scene/GameObject.h"
#include "game/gameplay/player/IHealth.h"
#include "game/gameplay/weapons/IInventory.h"
#include "game/gameplay/weapons/IWeaponReloading.h"
#include "game/model/WeaponID.h"

namespace Ferrox::UI {

void HUDManager::Awake() {
  engine::Transform* p = player.get();
  // Without a player both sources stay empty, and LateUpdate then writes nothing.
  if (!p) return;
  inventory = p->gameObject().GetComponentInChildren<Runtime::IInventory>(true);
  health = p->gameObject().GetComponent<Runtime::IHealth>();
  if (inventory) TakeWeapon();
}

// Needs a non-null inventory, which both callers check first. A weapon without a reloading
// component leaves weaponReloading null, and the HUD then shows the empty state.
void HUDManager::TakeWeapon() {
  lastWeaponID = inventory->GetActiveWeaponID();
  engine::Transform* weapon = inventory->GetActiveWeaponTransform();
  weaponReloading = weapon ? weapon->GetComponent<Runtime::IWeaponReloading>() : nullptr;
}

void HUDManager::LateUpdate() {
  if (auto* holder = inventory.get()) {
    // Must come before the ammunition is read below, or the frame of a switch would show the old
    // weapon's counts.
    if (!Runtime::SameWeapon(holder->GetActiveWeaponID(), lastWeaponID)) TakeWeapon();
    auto* ammo = weaponReloading.get();
    if (lastWeaponID && ammo) {
      WeaponProcessing(lastWeaponID->GetDisplayName(), lastWeaponID->GetImage());
      AmmoProcessing(ammo->GetBulletCount(), ammo->GetClipCount());
    } else {
      WeaponProcessing("Empty", nullptr);
      AmmoProcessing(0, 0);
    }
  }
  if (auto* hp = health.get()) HealthProcessing(hp->GetHealth(), hp->GetMaxHealth());
}

// The bar takes health as a fraction of the maximum: 30 of 120 gives 0.25.
void HUDManager::HealthProcessing(int h, int maxHealth) {
  if (h == lastHealth) return;
  if (auto* text = components.healthPoint.get()) text->SetText(std::to_string(h) + "%");
  // A maximum of 0 would divide by zero: the bar reads empty.
  if (auto* bar = components.healthScrollbar.get())
    bar->SetSize(engine::Mathf::InverseLerp(0, static_cast<float>(maxHealth), static_cast<float>(h)));
  lastHealth = h;
}

void HUDManager::WeaponProcessing(const std::string& name, engine::Sprite* weaponSprite) {
  if (auto* text = components.weaponName.get())
    text->SetText(name.empty() ? "UnNamed Weapon: " + std::to_string(engine::Random::Range(0, 99)) : name);
  // A null sprite leaves the current picture in place.
  if (auto* image = components.weaponImage.get(); image && weaponSprite) image->SetSprite(weaponSprite);
}

void HUDManager::AmmoProcessing(int bullets, int clips) {
  if (bullets != lastBulletCount) {
    if (auto* text = components.bulletCount.get()) {
      text->SetText(std::to_string(bullets));
      // The count is remembered only once a label has taken it, so while the label is absent the
      // write is tried again on the next call.
      lastBulletCount = bullets;
    }
  }
  if (clips != lastClipCount) {
    if (auto* text = components.clipCount.get()) {
      text->SetText(std::to_string(clips));
      lastClipCount = clips;
    }
  }
}

void HUDManager::DisplayHUD(bool show) {
  if (auto* window = components.hudWindow.get()) window->gameObject().SetActive(show);
}

void HUDManager::DisplayMessage(const std::string& text) {
  // Without a window the message is dropped, and the label is not touched either.
  auto* window = components.messageWindow.get();
  if (!window) return;
  // The text is set before the window is shown, so it never opens with the previous message.
  if (auto* label = components.message.get()) label->SetText(text);
  window->gameObject().SetActive(true);
}

void HUDManager::HideMessage() {
  auto* window = components.messageWindow.get();
  if (!window) return;
  if (auto* label = components.message.get()) label->SetText("");
  window->gameObject().SetActive(false);
}

}  // namespace Ferrox::UI
