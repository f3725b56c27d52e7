#pragma once
// The level's weapon switch: the weapons the player could take instead of the one in hand, the
// usable ones selectable. Cells are made once and reused; cells beyond a fill are hidden in both
// layouts, so a shorter list never shows stale weapons.
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/ScrollRect.h"
#include "game/gameplay/level/LevelScreens.h"
#include "game/ui/level/UISelectWeaponItem.h"
#include "game/ui/menu/UIPopupWindow.h"

class UISelectWeaponPopup : public OVFramework::Framework::UI::UIPopupWindow, public IWeaponSwitchPopup {
 public:
  using UIPopupWindow::Show;
  void Show() override { UIPopupWindow::Show(Callback{}); }
  bool IsShown() const override { return Showing(); }
  void OnSelect(WeaponData* weapon);
  // Whether the player may take the weapon: owned, or the one on trial.
  static bool Available(const WeaponData* weapon);
  void Redraw();

  void OnEnable() override;

  engine::Ref<engine::GameObject> _allOwnedGroup;
  engine::Ref<engine::GameObject> _notAllOwnedGroup;
  engine::Ref<engine::ScrollRect> _ownedScroll, _notOwnedScroll, _allOwnedScroll;
  engine::Ref<engine::GameObject> _weaponItemPrefab;
  engine::Ref<engine::GameObject> _weaponItemPrefabNotOwned;
  engine::Ref<engine::GameObject> _player;  // the object named "Player"

  const std::vector<engine::Ref<UISelectWeaponItem>>& Owned() const { return _weaponOwenedItems; }
  const std::vector<engine::Ref<UISelectWeaponItem>>& AllOwned() const { return _allWeaponOwenedItems; }
  const std::vector<engine::Ref<UISelectWeaponItem>>& NotOwned() const { return _weaponNotOwnedItems; }

  template <class V>
  void Fields(V& v) {
    UIPopupWindow::Fields(v);
    v("_allOwnedGroup", _allOwnedGroup);
    v("_notAllOwnedGroup", _notAllOwnedGroup);
    v("_ownedScroll", _ownedScroll);
    v("_notOwnedScroll", _notOwnedScroll);
    v("_allOwnedScroll", _allOwnedScroll);
    v("_weaponItemPrefab", _weaponItemPrefab);
    v("_weaponItemPrefabNotOwned", _weaponItemPrefabNotOwned);
    v("_player", _player);
  }

 private:
  // Fills the list's cells with the weapons, hiding the cells beyond them; the number used.
  int Fill(std::vector<engine::Ref<UISelectWeaponItem>>& cells, engine::ScrollRect* scroll,
           engine::GameObject* prefab, const std::vector<WeaponData*>& weapons);

  std::vector<engine::Ref<UISelectWeaponItem>> _weaponOwenedItems, _allWeaponOwenedItems,
      _weaponNotOwnedItems;
};
