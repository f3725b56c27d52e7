/*
 * Declares the thanks popup and the row component it fills. The popup inherits the bought item and
 * the dismissal from UIBuyThanks and adds three groups of widgets, of which UpdateUI shows the one
 * that suits. Rows are clones of a prefab placed under a common parent, and the popup destroys
 * them itself.
 */
#pragma once
// The thanks popup that shows what a purchase brought: a weapon, a squad member, a powerup, or the
// rows of a pack or daily prize.
#include <string>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/model/PackItem.h"
#include "game/ui/menu/UIBuyPopups.h"

class WeaponData;
class TeamData;

// One received row: the item's icon and, above one, its amount.
class UIPackItem : public engine::Behaviour {
 public:
  engine::Ref<engine::Image> _icon;
  engine::Ref<engine::Text> _value;
  // A text key whose text receives the amount; when empty, the amount is shown in the big-number
  // form.
  std::string _valueStr;

  void Set(const OVFramework::Framework::Store::PackItem* item);
  void OnEnable() override { Redraw(); }

  template <class V>
  void Fields(V& v) {
    v("_icon", _icon);
    v("_value", _value);
    v("_valueStr", _valueStr);
  }

 private:
  void Redraw();
  // Tells a row that was never set, or was set to null, from one holding an item.
  bool hasItem = false;
  OVFramework::Framework::Store::PackItem _item;
};

class UIBuyItemThanks : public OVFramework::Framework::Store::UI::UIBuyThanks {
 public:
  // Also used for powerups, with the text and image below.
  engine::Ref<engine::GameObject> _weaponGroup;
  engine::Ref<engine::Text> _txtWeanpon;
  engine::Ref<engine::Image> _imgWeapon;
  engine::Ref<engine::GameObject> _teamGroup;
  engine::Ref<engine::Text> _txtTeam;
  engine::Ref<engine::Image> _imgTeam;
  engine::Ref<engine::GameObject> _othersGroup;
  // Rows are built only when both this and the prefab are assigned.
  engine::Ref<engine::Transform> _othersParent;
  engine::Ref<engine::GameObject> _othersItemPrefab;
  engine::Ref<engine::GameObject> _equipButton;  // only for what can be equipped

  void UpdateUI() override;
  void OnEquip();
  void OnDisable() override;
  int RowCount() const { return static_cast<int>(_othersList.size()); }

  template <class V>
  void Fields(V& v) {
    // The base's fields and messages must be forwarded by hand, since these templates are not
    // virtual.
    UIBuyThanks::Fields(v);
    v("_weaponGroup", _weaponGroup);
    v("_txtWeanpon", _txtWeanpon);
    v("_imgWeapon", _imgWeapon);
    v("_teamGroup", _teamGroup);
    v("_txtTeam", _txtTeam);
    v("_imgTeam", _imgTeam);
    v("_othersGroup", _othersGroup);
    v("_othersParent", _othersParent);
    v("_othersItemPrefab", _othersItemPrefab);
    v("_equipButton", _equipButton);
  }
  template <class T>
  static void RegisterMessages(engine::MessageMap<T>& m) {
    UIBuyThanks::RegisterMessages(m);
    m.Add("OnEquip", &UIBuyItemThanks::OnEquip);
  }

 private:
  void ShowRows(const std::vector<OVFramework::Framework::Store::PackItem>& rows);
  void ShowWeapon(WeaponData* weapon);
  void ClearRows();
  // The rows created by ShowRows, emptied by ClearRows.
  std::vector<engine::Ref<engine::GameObject>> _othersList;
};
