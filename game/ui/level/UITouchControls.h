#pragma once
// The touch layout's root. The on-screen controls show while the level is played (hidden under
// the pause panel and the end screen), on a phone and in a window alike, and fingers work them at
// once: on the desktop the registry reads the controls and the devices together, so the keyboard
// and the mouse still play. The mouse looks with a locked cursor; the "Free Cursor" key frees it
// to work the stick, the look pad and the buttons like a finger (its movement and buttons then
// neither turn the view nor fire), and captures it again. Keyboard hints (the powerups' keys and
// that key) show until a finger is used. Under auto-shot the fire buttons hide except while the
// sight is up.
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/input/CrossPlatformInputManager.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"

class UITouchControls : public engine::Behaviour {
 public:
  static constexpr const char* kFreeCursorButton = "Free Cursor";

  // Process-wide: true on a phone; set by the first touch, or by a tool that pictures the layout.
  static bool TouchMode();
  static void SetTouchMode(bool on);

  void OnAutoShotToggle();
  bool FireButtonsShown() const;
  // The mouse works the on-screen controls (the cursor is free) instead of looking.
  bool CursorFree() const { return cursorFree; }
  void SetCursorFree(bool on);

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  engine::Ref<engine::GameObject> _controls;               // the on-screen controls
  engine::Ref<engine::GameObject> _powerups;               // the powerup buttons
  std::vector<engine::Ref<engine::GameObject>> _keyHints;  // shown without touch
  std::vector<engine::Ref<engine::GameObject>> _fireButtons;
  engine::Ref<engine::GameObject> _autoShotOn;   // the toggle's "on" mark
  engine::Ref<engine::GameObject> _autoShotOff;  // and its "off" mark
  engine::Ref<engine::Text> _cursorHint;         // names the key and what it does next; may be absent
  std::string _cursorLockedKey = "hud.touch.cursor_free";
  std::string _cursorFreeKey = "hud.touch.cursor_look";

  template <class V>
  void Fields(V& v) {
    v("_controls", _controls);
    v("_powerups", _powerups);
    v("_keyHints", _keyHints);
    v("_fireButtons", _fireButtons);
    v("_autoShotOn", _autoShotOn);
    v("_autoShotOff", _autoShotOff);
    v("_cursorHint", _cursorHint);
    v("_cursorLockedKey", _cursorLockedKey);
    v("_cursorFreeKey", _cursorFreeKey);
  }
  template <class M>
  static void RegisterMessages(M& m) {
    m.Add("OnAutoShotToggle", &UITouchControls::OnAutoShotToggle);
  }

 private:
  void Apply();
  void EnterTouchInput();
  void DrawCursorHint();

  engine::ActiveInputMethod before = engine::ActiveInputMethod::Hardware;
  bool switched = false;
  bool sighted = false;
  bool drawnTouch = false;
  bool cursorFree = false;
  engine::Subscription zoom;
};
