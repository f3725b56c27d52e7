/*
 * Binds the window to its layout: the messages OnBack and TogglePanel reach the methods, and one
 * flag decides which of the two labels goes with the panels.
 */
#pragma once
// The shop (weapons) screen's window with its collapsible panels; it always opens with them shown.
#include <vector>

#include "engine/scene/Ref.h"
#include "game/ui/menu/UIControl.h"
#include "game/ui/menu/UIWindow.h"

class UIShopWindow : public OVFramework::Framework::UI::UIWindow {
 public:
  engine::Ref<OVFramework::Framework::UI::UIControl> _control;
  std::vector<engine::Ref<engine::GameObject>> _panels;
  // Active while the panels are shown; _panelHideLable takes its place while they are hidden.
  engine::Ref<engine::GameObject> _panelShowLable;
  engine::Ref<engine::GameObject> _panelHideLable;
  // Not listed in Fields, since OnEnable sets it anew each time.
  bool _showPanel = true;

  void OnBack();
  void TogglePanel();
  void OnEnable() override;

  template <class V>
  void Fields(V& v) {
    UIWindow::Fields(v);
    v("_control", _control);
    v("_panels", _panels);
    v("_panelShowLable", _panelShowLable);
    v("_panelHideLable", _panelHideLable);
  }
  template <class T>
  static void RegisterMessages(engine::MessageMap<T>& m) {
    UIWindow::RegisterMessages(m);
    m.Add("OnBack", &UIShopWindow::OnBack);
    m.Add("TogglePanel", &UIShopWindow::TogglePanel);
  }
};
