/*
 * Handlers are reached by the message names registered here, and they all go through Open, which
 * asks the bound control for a screen.
 */
#pragma once
// The home screen's five navigation buttons.
#include "engine/scene/Ref.h"
#include "game/ui/menu/UIControl.h"
#include "game/ui/menu/UIWindow.h"

class UIHomeWindow : public OVFramework::Framework::UI::UIWindow {
 public:
  engine::Ref<OVFramework::Framework::UI::UIControl> _control;

  void OnShop();
  void OnMap();
  void OnTalent();
  void OnRanking();
  void OnTeam();
  void OnPlayerInfo();  // the player's badge

  template <class V>
  void Fields(V& v) {
    // Hides the base's template rather than overriding it, so the base fields are visited only
    // through this call; RegisterMessages does the same.
    UIWindow::Fields(v);
    v("_control", _control);
  }
  template <class T>
  static void RegisterMessages(engine::MessageMap<T>& m) {
    UIWindow::RegisterMessages(m);
    m.Add("OnShop", &UIHomeWindow::OnShop);
    m.Add("OnMap", &UIHomeWindow::OnMap);
    m.Add("OnTalent", &UIHomeWindow::OnTalent);
    m.Add("OnRanking", &UIHomeWindow::OnRanking);
    m.Add("OnTeam", &UIHomeWindow::OnTeam);
    m.Add("OnPlayerInfo", &UIHomeWindow::OnPlayerInfo);
  }

 private:
  void Open(OVFramework::Framework::UI::UIScreenType type);
};
