#pragma once
// The touch layout's root: shows the on-screen controls while the level is played (hidden under
// the pause panel and the end screen), hides the fire buttons under auto-shot except while the
// sight is up, and on the desktop reads the controls and the devices together so the mouse can
// work the layout while the keyboard still plays.
#include <vector>

#include "engine/base/Event.h"
#include "engine/input/CrossPlatformInputManager.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

class UITouchControls : public engine::Behaviour {
 public:
  void OnAutoShotToggle();
  bool FireButtonsShown() const;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  engine::Ref<engine::GameObject> _controls;  // the layout, hidden when the level is not playing
  std::vector<engine::Ref<engine::GameObject>> _fireButtons;
  engine::Ref<engine::GameObject> _autoShotOn;   // the toggle's "on" mark
  engine::Ref<engine::GameObject> _autoShotOff;  // and its "off" mark

  template <class V>
  void Fields(V& v) {
    v("_controls", _controls);
    v("_fireButtons", _fireButtons);
    v("_autoShotOn", _autoShotOn);
    v("_autoShotOff", _autoShotOff);
  }
  template <class M>
  static void RegisterMessages(M& m) {
    m.Add("OnAutoShotToggle", &UITouchControls::OnAutoShotToggle);
  }

 private:
  void Apply();

  engine::ActiveInputMethod before = engine::ActiveInputMethod::Hardware;
  bool switched = false;
  bool sighted = false;
  engine::Subscription zoom;
};
