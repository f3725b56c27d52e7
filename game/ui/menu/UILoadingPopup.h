#pragma once
// The "please wait" cover shown while the application asks for it (App::ShowLoadingPopup), for
// example while the store's review flow runs. It lives on an object that stays active, so it hears
// the request whatever screen or popup is up, and shows its panel over everything and takes taps.
#include "engine/base/Event.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

class UILoadingPopup : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> _panel;
  engine::Ref<engine::Transform> _spinner;  // optional: turns while shown
  float _spinSpeed = 270;                   // degrees per second, real time

  bool Showing() const { return _panel && _panel->ActiveSelf(); }
  // Whether any cover is up: the back key then waits too.
  static bool AnyShowing() { return showingCount > 0; }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  template <class V>
  void Fields(V& v) {
    v("_panel", _panel);
    v("_spinner", _spinner);
    v("_spinSpeed", _spinSpeed);
  }

 private:
  void SetShown(bool shown);

  static inline int showingCount = 0;
  bool counted = false;
  engine::Subscription started;
  engine::Subscription ended;
};
