/*
 * Rebuilds the weapon lists whenever the popup is enabled and activates the tapped weapon on the
 * player. Redraw sorts the catalogue into usable and unusable weapons, leaves out the one in hand
 * and picks the single-list or the two-list layout, and Fill puts each list into reused cells. A
 * tap travels from the cell's callback to OnSelect, which goes through the player's IInventory.
 */
#include "game/ui/level/UISelectWeaponPopup.h"

#include "engine/scene/Objects.h"
#include "game/core/App.h"
#include "game/gameplay/weapons/IInventory.h"
#include "game/model/Inventory.h"
#include "game/model/ProfileData.h"
#include "game/model/WeaponID.h"

using OVFramework::Framework::App;

namespace {
Ferrox::Runtime::IInventory* InventoryOf(engine::GameObject* player) {
  return player ? player->GetComponentInChildren<Ferrox::Runtime::IInventory>(true) : nullptr;
}
}  // namespace

bool UISelectWeaponPopup::Available(const WeaponData* weapon) {
  if (!weapon) return false;
  if (weapon->Owned()) return true;
  ProfileData* user = App::User();
  return user && user->TryingWeapon() == weapon;
}

void UISelectWeaponPopup::OnEnable() {
  UIPopupWindow::OnEnable();
  Redraw();
}

void UISelectWeaponPopup::Redraw() {
  if (!_player) _player = engine::GameObject::Find("Player");
  auto* inventory = App::Inventory();
  if (!inventory) return;
  Ferrox::Runtime::IInventory* holder = InventoryOf(_player.get());
  Ferrox::Runtime::WeaponID* active = holder ? holder->GetActiveWeaponID() : nullptr;
  std::vector<WeaponData*> available, unavailable;
  bool allAvailable = true;
  for (WeaponData* w : inventory->AllWeapons()) {
    if (!w) continue;
    bool ok = Available(w);
    // Counted before the weapon in hand is skipped, so that weapon also bears on the layout. With
    // A owned and in hand, B owned and C not, allAvailable is false, available holds B and
    // unavailable holds C.
    allAvailable = allAvailable && ok;
    if (active && w->Weapon() && w->Weapon()->Equals(active)) continue;
    (ok ? available : unavailable).push_back(w);
  }
  if (auto* g = _allOwnedGroup.get()) g->SetActive(allAvailable);
  if (auto* g = _notAllOwnedGroup.get()) g->SetActive(!allAvailable);
  if (allAvailable) {
    Fill(_allWeaponOwenedItems, _allOwnedScroll.get(), _weaponItemPrefab.get(), available);
    return;
  }
  int owned = Fill(_weaponOwenedItems, _ownedScroll.get(), _weaponItemPrefab.get(), available);
  int notOwned =
      Fill(_weaponNotOwnedItems, _notOwnedScroll.get(), _weaponItemPrefabNotOwned.get(), unavailable);
  if (auto* s = _ownedScroll.get()) s->gameObject().SetActive(owned > 0);
  if (auto* s = _notOwnedScroll.get()) s->gameObject().SetActive(notOwned > 0);
}

int UISelectWeaponPopup::Fill(std::vector<engine::Ref<UISelectWeaponItem>>& cells, engine::ScrollRect* scroll,
                              engine::GameObject* prefab, const std::vector<WeaponData*>& weapons) {
  // Dropping destroyed cells first keeps the list free of gaps, so a new cell is made only when
  // used equals the list's size and lands at that index.
  std::erase_if(cells, [](const auto& c) { return !c; });
  engine::Transform* content = scroll && scroll->Content() ? &scroll->Content()->transform() : nullptr;
  size_t used = 0;
  // The cells keep the callback, so it holds a Ref and does nothing once the popup is gone.
  engine::Ref<UISelectWeaponPopup> self = this;
  for (WeaponData* w : weapons) {
    UISelectWeaponItem* cell = used < cells.size() ? cells[used].get() : nullptr;
    if (!cell) {
      // Without a prefab or content the list cannot grow: existing cells are still filled, and the
      // weapons left over are not shown or counted.
      if (!prefab || !content) break;
      engine::GameObject* go = engine::Instantiate(*prefab, content, false);
      go->transform().SetLocalScale(engine::Vector3::one);
      cell = go->GetComponent<UISelectWeaponItem>();
      if (!cell) {
        // A prefab lacking the item component would fail for the next weapon too, so the copy is
        // destroyed and the filling stops.
        engine::Destroy(go);
        break;
      }
      cells.emplace_back(cell);
    }
    cell->gameObject().SetActive(true);
    cell->Set(w, [self](WeaponData* weapon) {
      if (UISelectWeaponPopup* p = self.get()) p->OnSelect(weapon);
    });
    ++used;
  }
  // After a fill of three weapons, a fill of one reuses cell 0 and hides cells 1 and 2.
  for (size_t i = used; i < cells.size(); ++i)
    if (UISelectWeaponItem* c = cells[i].get()) c->gameObject().SetActive(false);
  return static_cast<int>(used);
}

// Availability is checked again at the tap, and the popup closes whether or not a weapon was
// activated.
void UISelectWeaponPopup::OnSelect(WeaponData* weapon) {
  if (Available(weapon))
    if (Ferrox::Runtime::IInventory* holder = InventoryOf(_player.get()); holder && weapon->Weapon())
      holder->ActivateWeapon(weapon->Weapon());
  Dismiss();
}
