/*
 * Keeps a button's count in step with its PowerupData and turns a press into either using a unit
 * or opening the buy popup. Start subscribes to the amount, so the press handler does not redraw
 * anything itself.
 */
#include "game/ui/level/UIPowerupButton.h"

#include "game/gameplay/weapons/LevelPowerups.h"
#include "game/ui/level/UIBuyPowerupPopup.h"

namespace OVFramework::Framework::Powerup {

void UIPowerupButton::Start() {
  if (!_powerupData) return;
  subs += _powerupData->AmountChanged.Subscribe([this](int, int) { Redraw(); });
  subs += _powerupData->Activated.Subscribe([] {});
  Redraw();
}

// The amount handler captures this, so the subscription must not outlive the button.
void UIPowerupButton::OnDestroy() { subs.Clear(); }

void UIPowerupButton::Redraw() {
  int amount = Amount();
  if (engine::Text* t = _powerupCount.get()) {
    t->SetText(std::to_string(amount));
    t->gameObject().SetActive(amount > 0);
  }
  if (engine::GameObject* plus = _plusObject.get()) plus->SetActive(amount <= 0);
}

void UIPowerupButton::OnPressed() {
  if (disabled || !_powerupData) return;
  // With units held, a press does not fall through to the buy popup, even when there is no
  // PowerupManager.
  if (Amount() > 0) {
    if (PowerupManager* manager = PowerupManager::Instance()) manager->ActivatePowerup(_powerupData);
    return;
  }
  if (UIBuyPowerupPopup* popup = _buyPopup.get()) popup->Show(_powerupData, {}, &transform());
}

}  // namespace OVFramework::Framework::Powerup
