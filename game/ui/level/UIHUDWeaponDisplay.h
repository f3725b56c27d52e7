#pragma once
// The active weapon on the HUD: picture, name, trial marker and the magazine/reserve counter,
// the counter redrawn every frame while this is the current display. The ammunition state is a
// weak handle: when the weapon object goes, the counter hides instead of reading freed memory.
#include "engine/base/Event.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/gameplay/weapons/IInventory.h"
#include "game/gameplay/weapons/IWeaponReloading.h"
#include "game/model/WeaponID.h"

class UIHUDWeaponDisplay : public engine::Behaviour {
 public:
  static constexpr const char* kClipFormat = "<color=#FFCA3C><size=24>{0}</size></color>/{1}";

  void Set(Ferrox::Runtime::WeaponID* weaponID, Ferrox::Runtime::IWeaponReloading* weaponReloading,
           bool current);
  // Follows the weapon holder under the player; the display fills only from its change event.
  [[nodiscard]] engine::Subscription Bind(engine::GameObject& player);
  // Reads the holder's active weapon, as on a change event.
  void Refresh();
  Ferrox::Runtime::WeaponID* Weapon() const { return _weaponId; }

  void Update() override;

  engine::Ref<engine::Image> _weaponSprite;
  engine::Ref<engine::Text> _clipText;
  engine::Ref<engine::GameObject> _trailObj;  // may be absent
  engine::Ref<engine::Text> _weaponName;      // may be absent

  template <class V>
  void Fields(V& v) {
    v("_weaponSprite", _weaponSprite);
    v("_clipText", _clipText);
    v("_trailObj", _trailObj);
    v("_weaponName", _weaponName);
  }

 private:
  void Redraw();
  void RedrawCounter();

  Ferrox::Runtime::WeaponID* _weaponId = nullptr;  // a catalogue asset: lives for the run
  engine::Ref<Ferrox::Runtime::IWeaponReloading> _weaponReloading;
  engine::Ref<engine::GameObject> holder;
  bool _current = false;
};
