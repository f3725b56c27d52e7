#pragma once
// How to play, shown over the first level for a few seconds: the keyboard-and-mouse text on the
// desktop, the touch text on a phone (or once a finger is used).
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"

class UIControlsHint : public engine::Behaviour {
 public:
  void Start() override;
  void Update() override;

  engine::Ref<engine::Text> _text;
  std::string _keyboardKey = "hud.hint.keyboard";
  std::string _touchKey = "hud.hint.touch";
  int _onLevel = 1;      // shown only on this level number
  float _duration = 12;  // seconds of game time

  template <class V>
  void Fields(V& v) {
    v("_text", _text);
    v("_keyboardKey", _keyboardKey);
    v("_touchKey", _touchKey);
    v("_onLevel", _onLevel);
    v("_duration", _duration);
  }

 private:
  void Draw();
  float shown = 0;
  bool touch = false;
  bool decided = false;
};
