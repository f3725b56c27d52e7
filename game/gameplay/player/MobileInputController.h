#pragma once
// The game's own piece of the touch layout: the fire buttons and the auto-shot toggle follow the
// auto-shot setting and the weapon in the hand (a sniper rifle always fires by hand).
#include <vector>

#include "engine/base/Event.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "game/gameplay/player/FPController.h"

namespace Ferrox::Runtime {

class MobileInputController : public engine::Behaviour {
 public:
  void OnEnable() override;
  void OnDisable() override;
  // Shows or hides each fire button and the toggle for the current weapon and setting.
  void Refresh();

  template <class V>
  void Fields(V& v) {
    v("_autoShotToggle", _autoShotToggle);
    v("_fireButtons", _fireButtons);
    v("_aimButton", _aimButton);
    v("_player", _player);
  }

  engine::Ref<engine::Toggle> _autoShotToggle;
  std::vector<engine::Ref<engine::GameObject>> _fireButtons;
  engine::Ref<engine::GameObject> _aimButton;  // kept for the layout; not read
  engine::Ref<FPController> _player;

 private:
  void OnToggleChanged(bool value);
  bool ActiveWeaponSnipes();

  engine::Subscription toggleChanged;
  engine::Subscription weaponChanged;
};

}  // namespace Ferrox::Runtime
