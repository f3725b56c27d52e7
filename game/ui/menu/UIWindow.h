#pragma once
// A part of a menu screen. Shown by activating its object and playing its entry tweens forward;
// dismissed by playing them backwards and then deactivating the object. The window listens to the
// end of every play of its own tweens, so layouts need no binding for that.
#include <functional>
#include <vector>

#include "engine/base/Event.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Messages.h"
#include "engine/scene/Ref.h"
#include "engine/tween/TweenComponent.h"

namespace OVFramework::Framework::UI {

class UIWindow : public engine::Behaviour {
 public:
  using Callback = std::function<void(UIWindow*)>;

  std::vector<engine::Ref<engine::TweenComponent>> _tweeners;
  bool _playReverseOnDismiss = true;
  std::vector<engine::Ref<engine::GameObject>> _additionObjs;
  bool _showImmediately = false;

  engine::Event<UIWindow*> OnWillShow;
  engine::Event<UIWindow*> OnShown;
  engine::Event<UIWindow*> OnWillDismiss;
  engine::Event<UIWindow*> OnDismissed;

  // Non-null tweens that are playing.
  int ActiveTweeners() const;
  bool Showing() const { return gameObject().ActiveInHierarchy(); }
  bool IsTransitioning() const { return Showing() && ActiveTweeners() > 0; }
  // Only real tweens count: a list of empty entries would wait for a play that never ends.
  bool WillTweenOnShow() const;
  bool WillTweenOnDismiss() const { return _playReverseOnDismiss && WillTweenOnShow(); }
  bool Dismissing() const { return _dismissing; }

  virtual void Show() { Show({}); }
  // The callback stays subscribed: it runs at every later dismissal.
  virtual void Show(Callback closeCallback);
  virtual void EnableAddition(bool value);
  virtual void OnLateEnable() {}
  virtual void Dismiss() { Dismiss(false); }
  virtual void Dismiss(bool instant);
  virtual void OnTweenStepCompleted();
  virtual void WillShow() { OnWillShow.Invoke(this); }
  virtual void Shown() { OnShown.Invoke(this); }
  virtual void WillDismiss() { OnWillDismiss.Invoke(this); }
  virtual void Dissmissed() { OnDismissed.Invoke(this); }

  void OnApplicationPause(bool paused) override;

  template <class V>
  void Fields(V& v) {
    v("_tweeners", _tweeners);
    v("_playReverseOnDismiss", _playReverseOnDismiss);
    v("_additionObjs", _additionObjs);
    v("_showImmediately", _showImmediately);
  }
  // Derived types get these too; one that adds its own calls this first.
  template <class T>
  static void RegisterMessages(engine::MessageMap<T>& m) {
    m.Add("Show", static_cast<void (UIWindow::*)()>(&UIWindow::Show));
    m.Add("Dismiss", static_cast<void (UIWindow::*)()>(&UIWindow::Dismiss));
    m.Add("OnTweenStepCompleted", &UIWindow::OnTweenStepCompleted);
    m.Add("OnBack", &UIWindow::BackToPrevious);
  }
  // The screen controller's back command, for windows without a back handler of their own.
  void BackToPrevious();

 protected:
  bool _dismissing = false;

 private:
  // A tooltip or dialog inside the window goes with it, or it would greet the next visit.
  void CloseInnerPopups();
  void WireTweens();
  std::vector<engine::Subscription> tweenSubscriptions;
  std::vector<engine::Subscription> closeCallbacks;
  bool wired = false;
};

}  // namespace OVFramework::Framework::UI
