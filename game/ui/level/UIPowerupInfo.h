#pragma once
// Describes one powerup: the units held, what it does, its store pack for coins and, while a
// rewarded video can be shown, a free pack for watching one.
#include <string>

#include "engine/base/Event.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/model/PowerupData.h"
#include "game/ui/menu/UIBuyPopups.h"
#include "game/ui/menu/UIStoreItemPack.h"

class UIPowerupInfo : public engine::Behaviour {
 public:
  using PowerupData = OVFramework::Framework::Powerup::PowerupData;

  void Set(PowerupData* data);
  PowerupData* Data() const { return _powerupData; }
  void OnFreeClicked();
  // True from a free-pack request until its video answers (the button stays hidden meanwhile).
  bool VideoPending() const { return pending; }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  engine::Ref<engine::Text> _txtCount;
  std::string _countString;  // a key; the amount as {0}
  engine::Ref<engine::Text> _txtDescription;
  engine::Ref<engine::Image> _icon;
  engine::Ref<engine::GameObject> _freeObj;
  engine::Ref<OVFramework::Framework::Store::UI::UIStoreItemPack> _storeItemPack;
  engine::Ref<OVFramework::Framework::Store::UI::UIBuyThanks> _buyThanks;
  PowerupData* _powerupData = nullptr;  // a catalogue asset

  template <class V>
  void Fields(V& v) {
    v("_txtCount", _txtCount);
    v("_countString", _countString);
    v("_txtDescription", _txtDescription);
    v("_icon", _icon);
    v("_freeObj", _freeObj);
    v("_storeItemPack", _storeItemPack);
    v("_buyThanks", _buyThanks);
    v("_powerupData", _powerupData);
  }
  template <class M>
  static void RegisterMessages(M& m) {
    m.Add("OnFreeClicked", &UIPowerupInfo::OnFreeClicked);
  }

 private:
  void Redraw();
  void ShowFreeButton();

  bool pending = false;
  // The count follows purchases made while the panel is up.
  engine::Subscription amountChanged;
};
