#pragma once
// The touch layout's root. The on-screen controls show while the level is played (hidden under
// the pause panel and the end screen), and only in touch mode: on a phone, or on the desktop once
// a finger has touched the screen. A mouse-and-keyboard player keeps a clear view; the cursor is
// locked while playing, so the buttons could not be reached with the mouse anyway. The powerup
// counts show in both modes, with their keys when no finger is in use. Under auto-shot the fire
// buttons hide except while the sight is up. In touch mode on the desktop the registry reads the
// controls and the devices together, so the keyboard still plays.
#include <vector>

#include "engine/base/Event.h"
#include "engine/input/CrossPlatformInputManager.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

class UITouchControls : public engine::Behaviour {
 public:
  // Process-wide: true on a phone; set by the first touch, or by a tool that pictures the layout.
  static bool TouchMode();
  static void SetTouchMode(bool on);

  void OnAutoShotToggle();
  bool FireButtonsShown() const;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  engine::Ref<engine::GameObject> _controls;               // the on-screen controls
  engine::Ref<engine::GameObject> _powerups;               // the powerup buttons, shown in both modes
  std::vector<engine::Ref<engine::GameObject>> _keyHints;  // shown without touch
  std::vector<engine::Ref<engine::GameObject>> _fireButtons;
  engine::Ref<engine::GameObject> _autoShotOn;   // the toggle's "on" mark
  engine::Ref<engine::GameObject> _autoShotOff;  // and its "off" mark

  template <class V>
  void Fields(V& v) {
    v("_controls", _controls);
    v("_powerups", _powerups);
    v("_keyHints", _keyHints);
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
  void EnterTouchInput();

  engine::ActiveInputMethod before = engine::ActiveInputMethod::Hardware;
  bool switched = false;
  bool sighted = false;
  bool drawnTouch = false;
  engine::Subscription zoom;
};
