/*
 * Drives a popup's opening and closing with a single tween. Both directions end in
 * OnTweenStepCompleted, so _dismissing tells it whether to finish a closing or report the popup as
 * shown. Without a tween, Show and Dismiss finish at once.
 */
#include "game/ui/menu/UIPopupWindow.h"

#include <utility>

#include "engine/scene/GameObject.h"
#include "game/core/SoundManager.h"

namespace OVFramework::Framework::UI {

void UIPopupWindow::WireTween() {
  engine::TweenComponent* t = _tween.get();
  // Subscribes again only when the tween has changed, so repeated shows do not renew the
  // subscription.
  if (t == wiredTween) return;
  wiredTween = t;
  tweenSubscription =
      t ? t->onFinished.Subscribe([this] { OnTweenStepCompleted(); }) : engine::Subscription{};
}

void UIPopupWindow::Show(Callback callback) {
  WireTween();
  if (callback) closeCallback = std::move(callback);
  WillShow();
  gameObject().SetActive(true);
  // A Show during closing turns the tween forward again; with the flag cleared, its end counts as
  // shown and not as dismissed.
  _dismissing = false;
  if (_showImmediately || !_tween)
    Shown();
  else
    _tween->PlayForward();
  if (_openWithSound) Audio::SoundManager::PlayDialogOpenClip();
}

void UIPopupWindow::Dismiss(bool instant) {
  if (!gameObject().ActiveInHierarchy() || _dismissing) return;
  WireTween();
  _dismissing = true;
  WillDismiss();
  if (!_playReverseOnDissmiss || instant || !_tween) {
    gameObject().SetActive(false);
    Dissmissed();
    _dismissing = false;
  } else {
    _tween->PlayReverse();
  }
  if (_openWithSound) Audio::SoundManager::PlayDialogCloseClip();
}

void UIPopupWindow::OnTweenStepCompleted() {
  if (_dismissing) {
    _dismissing = false;
    gameObject().SetActive(false);
    Dissmissed();
  } else {
    Shown();
  }
}

void UIPopupWindow::Dissmissed() {
  if (auto cb = std::exchange(closeCallback, {})) cb(this);
  OnDismissed.Invoke(this);
}

void UIPopupWindow::OnApplicationPause(bool paused) {
  if (!paused && _dismissing) OnTweenStepCompleted();
}

void UIPopupWindow::OnApplicationFocus(bool focused) {
  if (focused && _dismissing) OnTweenStepCompleted();
}

}  // namespace OVFramework::Framework::UI
