/*
 * Declares the bar as a window whose buttons are messages by name and whose coin text follows the
 * profile. The optional _control decides how the buttons navigate, and the lock is reached through
 * static calls that work without a bar instance.
 */
#pragma once
// The bar over the menu screens and in the level: the coin balance and the buttons to the other
// screens. Without a screen controller (the level scene) its buttons load the menu on that screen.
#include "engine/base/Event.h"
#include "engine/scene/Ref.h"
#include "game/ui/menu/UIAnimatedNumericalText.h"
#include "game/ui/menu/UIControl.h"
#include "game/ui/menu/UIWindow.h"

class UITopBar : public OVFramework::Framework::UI::UIWindow {
 public:
  // A plain copy of the figures at one moment; it does not follow later changes.
  struct Values {
    int SoftCurrency = 0;
    static Values Now();
  };

  engine::Ref<OVFramework::Framework::UI::UIControl> _control;
  engine::Ref<OVFramework::Framework::UI::UIAnimatedNumericalText> _softCurrencyText;
  engine::Ref<engine::GameObject> _homeObj;
  engine::Ref<engine::GameObject> _exitGameObj;

  // Static, so the lock is shared by all bars and can be held while none is enabled.
  static bool Locked();
  static void SetLocked(bool value);

  void OnOption();
  void OnHome();
  void OnPlayerInfo();
  void OnTalent();
  void OnRanking();
  void OnExit();
  void OnCoinPlus();
  void OnPackage();

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  // Holds what OnEnable captured, either the lock's snapshot or the balance then. Later changes go
  // to the text and not to this value.
  const Values& Current() const { return _current; }

  template <class V>
  void Fields(V& v) {
    UIWindow::Fields(v);
    v("_control", _control);
    v("_softCurrencyText", _softCurrencyText);
    v("_homeObj", _homeObj);
    v("_exitGameObj", _exitGameObj);
  }
  template <class T>
  static void RegisterMessages(engine::MessageMap<T>& m) {
    UIWindow::RegisterMessages(m);
    m.Add("OnOption", &UITopBar::OnOption);
    m.Add("OnHome", &UITopBar::OnHome);
    m.Add("OnPlayerInfo", &UITopBar::OnPlayerInfo);
    m.Add("OnTalent", &UITopBar::OnTalent);
    m.Add("OnRanking", &UITopBar::OnRanking);
    m.Add("OnExit", &UITopBar::OnExit);
    m.Add("OnCoinPlus", &UITopBar::OnCoinPlus);
    m.Add("OnPackage", &UITopBar::OnPackage);
  }

 private:
  void Refresh();
  void Go(OVFramework::Framework::UI::UIScreenType type);
  Values _current;
  // Keeps Refresh idle until the first OnEnable. It is not cleared on disable.
  bool activated = false;
  // Reset in OnDisable, because the handler captures this bar and should not run while it is off.
  engine::Subscription balanceChanged;
  engine::Subscription screenChanged;
};
