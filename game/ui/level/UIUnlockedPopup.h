#pragma once
// The notice that the daily bonus or the talents have been unlocked. How it was closed (Cancel or
// Check now) is read by its close callback from Cancelled.
#include <string>

#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"
#include "game/ui/menu/UIPopupWindow.h"

class UIUnlockedPopup : public OVFramework::Framework::UI::UIPopupWindow {
 public:
  static inline bool Cancelled = false;

  using UIPopupWindow::Show;  // the plain popup forms stay callable beside the one with a text
  void Show(const std::string& contentKey, Callback closeCallback);
  void Cancel();
  void CheckNow();

  engine::Ref<engine::Text> _txtContent;  // may be absent

  template <class V>
  void Fields(V& v) {
    UIPopupWindow::Fields(v);
    v("_txtContent", _txtContent);
  }
  template <class T>
  static void RegisterMessages(engine::MessageMap<T>& m) {
    UIPopupWindow::RegisterMessages(m);
    m.Add("Cancel", &UIUnlockedPopup::Cancel);
    m.Add("CheckNow", &UIUnlockedPopup::CheckNow);
  }
};
