#pragma once
// A dialog. Shown by activating its object and playing its one entry tween forward from where it
// stands; dismissed by playing it backwards, then deactivating. The close callback has one slot
// and runs once, at the next completed dismissal. Not a window: the two share no base.
#include <functional>

#include "engine/base/Event.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Messages.h"
#include "engine/scene/Ref.h"
#include "engine/tween/TweenComponent.h"

namespace OVFramework::Framework::UI {

class UIPopupWindow : public engine::Behaviour {
 public:
  using Callback = std::function<void(UIPopupWindow*)>;

  engine::Ref<engine::TweenComponent> _tween;
  bool _playReverseOnDissmiss = true;
  bool _openWithSound = true;
  bool _showImmediately = false;

  engine::Event<UIPopupWindow*> OnWillShow;
  engine::Event<UIPopupWindow*> OnShown;
  engine::Event<UIPopupWindow*> OnWillDismiss;
  engine::Event<UIPopupWindow*> OnDismissed;

  bool Showing() const { return gameObject().ActiveInHierarchy(); }
  bool Dismissing() const { return _dismissing; }
  bool HasCloseCallback() const { return static_cast<bool>(closeCallback); }

  virtual void Show() { Show({}); }
  // A callback replaces the stored one; a show without one keeps it.
  virtual void Show(Callback callback);
  virtual void Dismiss() { Dismiss(false); }
  virtual void Dismiss(bool instant);
  virtual void OnTweenStepCompleted();
  virtual void WillShow() { OnWillShow.Invoke(this); }
  virtual void Shown() { OnShown.Invoke(this); }
  virtual void WillDismiss() { OnWillDismiss.Invoke(this); }
  // Takes the callback out of its slot before running it, so a callback that shows the popup
  // again with a new callback keeps that one.
  virtual void Dissmissed();

  // A dismissal interrupted by the system always completes.
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;

  template <class V>
  void Fields(V& v) {
    v("_tween", _tween);
    v("_playReverseOnDissmiss", _playReverseOnDissmiss);
    v("_openWithSound", _openWithSound);
    v("_showImmediately", _showImmediately);
  }
  // Derived types get these too; one that adds its own calls this first.
  template <class T>
  static void RegisterMessages(engine::MessageMap<T>& m) {
    m.Add("Show", static_cast<void (UIPopupWindow::*)()>(&UIPopupWindow::Show));
    m.Add("Dismiss", static_cast<void (UIPopupWindow::*)()>(&UIPopupWindow::Dismiss));
    m.Add("OnTweenStepCompleted", &UIPopupWindow::OnTweenStepCompleted);
  }

 protected:
  bool _dismissing = false;

 private:
  void WireTween();
  Callback closeCallback;
  engine::Subscription tweenSubscription;
  engine::TweenComponent* wiredTween = nullptr;
};

}  // namespace OVFramework::Framework::UI
