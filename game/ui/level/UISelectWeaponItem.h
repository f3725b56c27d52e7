#pragma once
// One weapon of the switch popup: its picture, name and trial mark; a tap selects it when the
// player may use it.
#include <functional>

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/model/WeaponData.h"

class UISelectWeaponItem : public engine::Behaviour {
 public:
  using OnSelect = std::function<void(WeaponData*)>;
  void Set(WeaponData* weapon, OnSelect onSelect);
  void OnClicked();
  WeaponData* Data() const { return _data; }

  engine::Ref<engine::Image> _weaponSprite;
  engine::Ref<engine::Text> _weaponName;
  engine::Ref<engine::GameObject> _trailObj;  // may be absent

  template <class V>
  void Fields(V& v) {
    v("_weaponSprite", _weaponSprite);
    v("_weaponName", _weaponName);
    v("_trailObj", _trailObj);
  }
  template <class M>
  static void RegisterMessages(M& m) {
    m.Add("OnClicked", &UISelectWeaponItem::OnClicked);
  }

 private:
  WeaponData* _data = nullptr;  // a catalogue entry: lives for the run
  OnSelect _onClicked;
};
