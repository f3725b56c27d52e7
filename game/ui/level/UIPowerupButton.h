#pragma once
// An in-level powerup button: the units left (or a plus sign when none), one unit used per press,
// and the buy popup when none is left. A disabled button ignores presses.
#include "engine/base/Event.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"
#include "game/model/PowerupData.h"
#include "game/ui/level/UIBuyPowerupPopup.h"

namespace OVFramework::Framework::Powerup {

class UIPowerupButton : public engine::Behaviour {
 public:
  bool Disabled() const { return disabled; }
  void SetDisabled(bool value) { disabled = value; }
  PowerupData* Data() const { return _powerupData; }
  int Amount() const { return _powerupData ? _powerupData->Amount() : 0; }
  void OnPressed();
  void Redraw();

  void Start() override;
  void OnDestroy() override;

  engine::Ref<engine::Text> _powerupCount;
  engine::Ref<engine::GameObject> _plusObject;  // may be absent
  engine::Ref<UIBuyPowerupPopup> _buyPopup;     // may be absent
  PowerupData* _powerupData = nullptr;          // a catalogue asset

  template <class V>
  void Fields(V& v) {
    v("_powerupCount", _powerupCount);
    v("_plusObject", _plusObject);
    v("_buyPopup", _buyPopup);
    v("_powerupData", _powerupData);
  }
  template <class M>
  static void RegisterMessages(M& m) {
    m.Add("OnPressed", &UIPowerupButton::OnPressed);
  }

 private:
  bool disabled = false;
  engine::SubscriptionSet subs;
};

}  // namespace OVFramework::Framework::Powerup
