#pragma once
// The popup between menu screens that shows a rectangle ad, or else the promotion banner; with
// neither to show it closes itself at once, so it never stays open empty.
#include "game/ui/menu/UIPopupWindow.h"

class UISplashAdPopupWindow : public OVFramework::Framework::UI::UIPopupWindow {
 public:
  using UIPopupWindow::Show;
  void Show(Callback callback) override;
  void Close();

  template <class T>
  static void RegisterMessages(engine::MessageMap<T>& m) {
    UIPopupWindow::RegisterMessages(m);
    m.Add("Close", &UISplashAdPopupWindow::Close);
  }
};
