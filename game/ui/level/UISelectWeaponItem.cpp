/*
 * Fills one cell with a weapon and passes a tap to the callback given to Set, provided the weapon
 * is owned or on trial when tapped.
 */
#include "game/ui/level/UISelectWeaponItem.h"

#include "game/model/WeaponID.h"

void UISelectWeaponItem::Set(WeaponData* weapon, OnSelect onSelect) {
  _data = weapon;
  _onClicked = std::move(onSelect);
  // The old weapon and callback are already replaced here, so a cell set to null ignores taps.
  if (!weapon) return;
  Ferrox::Runtime::WeaponID* id = weapon->Weapon();
  if (engine::Image* img = _weaponSprite.get()) img->SetSprite(id ? id->GetImage() : nullptr);
  if (engine::Text* name = _weaponName.get()) name->SetText(id ? id->LocalizedDisplayName() : std::string());
  if (engine::GameObject* trial = _trailObj.get()) trial->SetActive(weapon->Trial());
}

void UISelectWeaponItem::OnClicked() {
  if (_data && (_data->Owned() || _data->Trial()) && _onClicked) _onClicked(_data);
}
