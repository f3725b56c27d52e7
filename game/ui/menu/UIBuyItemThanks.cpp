/*
 * Fills the thanks popup according to the runtime type of the bought thing. UpdateUI picks one of
 * three groups: weapon, team member or list of rows. Packs and daily prizes go through ShowRows,
 * which either hands over to ShowWeapon or builds one UIPackItem per entry. The created row
 * objects are remembered so that they can be destroyed before the next list and when the popup is
 * disabled.
 */
#include "game/ui/menu/UIBuyItemThanks.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "game/core/App.h"
#include "game/core/LongFormattingExtension.h"
#include "game/model/DailyBonusPrize.h"
#include "game/model/PowerupData.h"
#include "game/model/StoreItemPackData.h"
#include "game/model/TeamData.h"
#include "game/model/WeaponData.h"
#include "game/ui/menu/MenuTexts.h"

using namespace OVFramework::Framework;

// Keeps a copy, so the row can redraw when enabled without the caller's item. Null hides the row.
void UIPackItem::Set(const Store::PackItem* item) {
  hasItem = item != nullptr;
  if (item) _item = *item;
  Redraw();
}

void UIPackItem::Redraw() {
  if (!hasItem || !_item.Item()) {
    gameObject().SetActive(false);
    return;
  }
  gameObject().SetActive(true);
  if (_icon) _icon->SetSprite(_item.Item()->Icon());
  if (_value) {
    // A single piece shows the icon alone; from 2 upwards the amount appears.
    bool many = _item.Amount() > 1;
    _value->gameObject().SetActive(many);
    if (many)
      _value->SetText(_valueStr.empty()
                          ? OVFramework::Utilities::LongFormattingExtension::FormattedString(_item.Amount())
                          : MenuTexts::Format(_valueStr, _item.Amount()));
  }
}

namespace {
// Lets a prefab leave a group unassigned.
void SetActive(const engine::Ref<engine::GameObject>& g, bool v) {
  if (g) g->SetActive(v);
}
}  // namespace

void UIBuyItemThanks::UpdateUI() {
  if (!_buyable) return;
  // Decided before the branches below, because it depends only on the type: weapons and team
  // members can be equipped, packs, prizes and powerups cannot.
  SetActive(_equipButton, dynamic_cast<WeaponData*>(_buyable) || dynamic_cast<TeamData*>(_buyable));
  if (auto* pack = dynamic_cast<Store::StoreItemPackData*>(_buyable)) {
    SetActive(_weaponGroup, false);
    ShowRows(pack->Items());
  } else if (auto* prize = dynamic_cast<Daily::DailyBonusPrize*>(_buyable)) {
    ShowRows(prize->Items());
  } else if (auto* weapon = dynamic_cast<WeaponData*>(_buyable)) {
    ShowWeapon(weapon);
  } else if (auto* team = dynamic_cast<TeamData*>(_buyable)) {
    SetActive(_othersGroup, false);
    SetActive(_weaponGroup, false);
    SetActive(_teamGroup, true);
    if (_txtTeam) _txtTeam->SetText(team->Title());
    if (_imgTeam) _imgTeam->SetSprite(team->Avater128());
  } else if (auto* powerup = dynamic_cast<Powerup::PowerupData*>(_buyable)) {
    // Powerups borrow the weapon group's text and image.
    SetActive(_othersGroup, false);
    SetActive(_teamGroup, false);
    SetActive(_weaponGroup, true);
    if (_txtWeanpon)
      _txtWeanpon->SetText(MenuTexts::Format("buyThanksPowerup", powerup->Title(), powerup->Count()));
    if (_imgWeapon) _imgWeapon->SetSprite(powerup->Icon());
  }
}

void UIBuyItemThanks::ShowRows(const std::vector<Store::PackItem>& rows) {
  if (rows.empty()) return;
  // The first weapon found takes the whole popup, and the entries beside it are not listed.
  for (auto& row : rows)
    if (auto* weapon = dynamic_cast<WeaponData*>(row.Item())) {
      ShowWeapon(weapon);
      return;
    }
  SetActive(_weaponGroup, false);
  SetActive(_teamGroup, false);
  SetActive(_othersGroup, true);
  // UpdateUI may run again while rows exist; without this the new rows would be added below the
  // old ones.
  ClearRows();
  if (!_othersItemPrefab || !_othersParent) return;
  for (auto& row : rows) {
    engine::GameObject* g = engine::Instantiate(*_othersItemPrefab, &*_othersParent);
    g->SetActive(true);
    if (auto* item = g->GetComponent<UIPackItem>()) item->Set(&row);
    _othersList.emplace_back(g);
  }
}

void UIBuyItemThanks::ShowWeapon(WeaponData* weapon) {
  SetActive(_othersGroup, false);
  SetActive(_teamGroup, false);
  SetActive(_weaponGroup, true);
  if (_txtWeanpon) _txtWeanpon->SetText(weapon->Title());
  if (_imgWeapon) _imgWeapon->SetSprite(weapon->Thumbnail());
}

void UIBuyItemThanks::ClearRows() {
  // The test skips rows that are already gone.
  for (auto& g : _othersList)
    if (g) engine::Destroy(g.get());
  _othersList.clear();
}

void UIBuyItemThanks::OnDisable() { ClearRows(); }

void UIBuyItemThanks::OnEquip() {
  if (App::IsVaild())
    if (auto* user = App::User()) {
      // A cast that does not match gives null, so at most the fitting selection is stored. The
      // popup closes either way.
      if (auto* weapon = dynamic_cast<WeaponData*>(_buyable)) user->SetSelectedWeapon(weapon);
      if (auto* team = dynamic_cast<TeamData*>(_buyable)) user->SetSelectedTeam(team);
    }
  Dismiss();
}
