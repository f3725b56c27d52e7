/*
 * Shows and dismisses a window by way of its tweens. Show activates the object and plays the
 * tweens forward, Dismiss plays them backwards, and OnTweenStepCompleted finishes either one, with
 * the dismissing flag telling which is under way. Without tweens, or when told to be immediate,
 * both finish within the call.
 */
#include "game/ui/menu/UIWindow.h"

#include "engine/scene/GameObject.h"
#include "game/ui/menu/UIControl.h"
#include "game/ui/menu/UIPopupWindow.h"

namespace OVFramework::Framework::UI {

int UIWindow::ActiveTweeners() const {
  int n = 0;
  for (auto& t : _tweeners)
    if (t && t->IsPlaying()) ++n;
  return n;
}

bool UIWindow::WillTweenOnShow() const {
  for (auto& t : _tweeners)
    if (t) return true;
  return false;
}

void UIWindow::WireTweens() {
  // Show and Dismiss both come here; wiring twice would report the end of each tween twice.
  if (wired) return;
  wired = true;
  for (auto& t : _tweeners)
    if (t) tweenSubscriptions.push_back(t->onFinished.Subscribe([this] { OnTweenStepCompleted(); }));
}

void UIWindow::Show(Callback closeCallback) {
  WireTweens();
  if (closeCallback)
    closeCallbacks.push_back(OnDismissed.Subscribe([cb = std::move(closeCallback)](UIWindow* w) { cb(w); }));
  WillShow();
  gameObject().SetActive(true);
  EnableAddition(true);
  _dismissing = false;
  if (_showImmediately || !WillTweenOnShow()) {
    Shown();
  } else {
    for (auto& t : _tweeners) {
      if (!t) continue;
      // Puts the tween at its start, so that the window does not appear in its end state first.
      t->Sample(0);
      t->PlayForward();
    }
  }
  OnLateEnable();
}

void UIWindow::EnableAddition(bool value) {
  for (auto& o : _additionObjs)
    if (o) o->SetActive(value);
}

void UIWindow::Dismiss(bool instant) {
  if (!gameObject().ActiveInHierarchy() || _dismissing) return;
  WireTweens();
  _dismissing = true;
  WillDismiss();
  EnableAddition(false);
  if (_playReverseOnDismiss && !instant && WillTweenOnShow()) {
    for (auto& t : _tweeners)
      if (t) t->PlayReverse();
    // The object stays active for the reverse play; OnTweenStepCompleted deactivates it and
    // reports the dismissal.
    return;
  }
  CloseInnerPopups();
  gameObject().SetActive(false);
  Dissmissed();
  _dismissing = false;
}

// Runs once for each tween that ends. While another is still playing nothing happens, so the
// slowest tween decides.
void UIWindow::OnTweenStepCompleted() {
  if (!_dismissing && ActiveTweeners() == 0) Shown();
  if (_dismissing && ActiveTweeners() == 0) {
    // Cleared before the event, so that a handler finds the window no longer dismissing and may
    // show it again.
    _dismissing = false;
    CloseInnerPopups();
    gameObject().SetActive(false);
    Dissmissed();
  }
}

void UIWindow::CloseInnerPopups() {
  // Instantly, because the window's object is deactivated next and a reverse tween in it could not
  // play out.
  for (UIPopupWindow* p : gameObject().GetComponentsInChildren<UIPopupWindow>())
    if (p->Showing()) p->Dismiss(true);
}

void UIWindow::OnApplicationPause(bool paused) {
  if (!paused) return;
  // Going into a pause jumps the tweens to their end, so that no window is left halfway.
  for (auto& t : _tweeners)
    if (t) t->Complete();
}

}  // namespace OVFramework::Framework::UI

namespace OVFramework::Framework::UI {

void UIWindow::BackToPrevious() {
  if (UIControl* control = UIControl::Instance()) control->BackAction();
}

}  // namespace OVFramework::Framework::UI
