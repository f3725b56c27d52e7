/*
 * Fills in the notice's text and records how it was closed; both buttons set Cancelled before
 * Dismiss, so the close callback reads the current answer.
 */
#include "game/ui/level/UIUnlockedPopup.h"

#include "game/ui/level/HudTexts.h"

void UIUnlockedPopup::Show(const std::string& contentKey, Callback closeCallback) {
  // An empty key opens nothing, and closeCallback is not called.
  if (contentKey.empty()) return;
  if (engine::Text* t = _txtContent.get()) t->SetText(HudTexts::Get(contentKey));
  UIPopupWindow::Show(std::move(closeCallback));
}

void UIUnlockedPopup::Cancel() {
  Cancelled = true;
  Dismiss();
}

void UIUnlockedPopup::CheckNow() {
  Cancelled = false;
  Dismiss();
}
