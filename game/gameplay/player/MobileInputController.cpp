/*
 * Keeps the touch controls in step with two inputs, the stored auto-shot setting and the weapon in
 * hand. Both subscriptions lead to Refresh, which works everything out afresh instead of tracking
 * changes.
 */
#include "game/gameplay/player/MobileInputController.h"

#include "engine/scene/Transform.h"
#include "game/core/App.h"
#include "game/gameplay/weapons/IInventory.h"
#include "game/gameplay/weapons/WeaponShootingSystem.h"

namespace Ferrox::Runtime {

using OVFramework::Framework::App;

void MobileInputController::OnEnable() {
  if (auto* toggle = _autoShotToggle.get()) {
    // Set without notifying, so that showing the stored value is not taken for a tap by the
    // player.
    toggle->SetIsOnWithoutNotify(App::AutoShot());
    toggleChanged = toggle->onValueChanged.Subscribe([this](bool value) { OnToggleChanged(value); });
  }
  if (auto* player = _player.get())
    if (IInventory* inventory = player->Invertory())
      weaponChanged = inventory->OnWeaponChanged().Subscribe([this] { Refresh(); });
  Refresh();
}

// Both callbacks capture this, so they must not outlive the enabled state; OnEnable subscribes
// again.
void MobileInputController::OnDisable() {
  toggleChanged.Reset();
  weaponChanged.Reset();
}

void MobileInputController::OnToggleChanged(bool value) {
  App::SetAutoShot(value);
  Refresh();
}

bool MobileInputController::ActiveWeaponSnipes() {
  auto* player = _player.get();
  IInventory* inventory = player ? player->Invertory() : nullptr;
  engine::Transform* weapon = inventory ? inventory->GetActiveWeaponTransform() : nullptr;
  // Melee and grenades have no firearm: they count as not sniping.
  auto* firearm = weapon ? weapon->gameObject().GetComponent<WeaponShootingSystem>() : nullptr;
  return firearm && firearm->GetMode() == WeaponShootingSystem::Mode::Snipe;
}

void MobileInputController::Refresh() {
  const bool snipe = ActiveWeaponSnipes();
  // With auto-shot on and an ordinary weapon the buttons hide and the toggle stays. With a sniping
  // weapon the buttons show and the toggle hides, whatever the setting.
  const bool show = !App::AutoShot() || snipe;
  for (auto& ref : _fireButtons)
    if (auto* button = ref.get()) button->SetActive(show);
  if (auto* toggle = _autoShotToggle.get()) toggle->gameObject().SetActive(!snipe);
}

}  // namespace Ferrox::Runtime
