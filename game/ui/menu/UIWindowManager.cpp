/*
 * Switches between sets of windows and keeps the list of popups on show. ShowWindows dismisses
 * what is not requested, waits for the dismissals that are tweened and then shows the requested
 * windows. The two pending lists and their subscriptions carry that state between callbacks, and a
 * new request or disabling the manager drops it. Popups are followed separately, through
 * subscriptions made in Awake.
 */
#include "game/ui/menu/UIWindowManager.h"

#include <algorithm>

namespace OVFramework::Framework::UI {

void UIWindowManager::Awake() {
  for (auto& ref : _popupWindows) {
    UIPopupWindow* popup = ref.get();
    if (!popup) continue;
    popupSubscriptions += popup->OnWillShow.Subscribe([this](UIPopupWindow*) { WillShowPopup.Invoke(); });
    popupSubscriptions += popup->OnShown.Subscribe([this](UIPopupWindow* p) {
      // A popup shown again while on show is listed once, or one dismissal would leave it behind.
      bool listed = std::any_of(_activePopupWindows.begin(), _activePopupWindows.end(),
                                [p](const engine::Ref<UIPopupWindow>& r) { return r.get() == p; });
      if (!listed) _activePopupWindows.emplace_back(p);
      OnPopupShown.Invoke(p);
    });
    popupSubscriptions += popup->OnDismissed.Subscribe([this](UIPopupWindow* p) {
      std::erase_if(_activePopupWindows,
                    [p](const engine::Ref<UIPopupWindow>& r) { return !r || r.get() == p; });
      OnPopupDismissed.Invoke(p);
      // Tested after the removal, so the dismissal of the last popup raises both events, this one
      // second.
      if (_activePopupWindows.empty()) AllPopupDismissed.Invoke();
    });
  }
}

void UIWindowManager::OnDestroy() { popupSubscriptions.Clear(); }

// A switch still waiting for tweens is given up, so no window is shown by a late callback.
void UIWindowManager::OnDisable() { DropPending(); }

std::vector<UIPopupWindow*> UIWindowManager::ActivePopupWindows() const {
  std::vector<UIPopupWindow*> out;
  for (auto& r : _activePopupWindows)
    if (r) out.push_back(r.get());
  return out;
}

void UIWindowManager::DropPending() {
  showSubscriptions.clear();
  _windowToShow.clear();
  dismissSubscriptions.clear();
  _windowToDismiss.clear();
}

void UIWindowManager::ShowWindows(const std::vector<engine::Ref<UIWindow>>& windows) {
  DropPending();
  _windowToShow = windows;
  for (auto& ref : _windows) {
    UIWindow* w = ref.get();
    if (!w || !w->Showing()) continue;
    bool requested = std::any_of(windows.begin(), windows.end(),
                                 [w](const engine::Ref<UIWindow>& r) { return r.get() == w; });
    // A requested window that is already on show is not dismissed, but Show is still called on it
    // at the end.
    if (requested) continue;
    if (w->WillTweenOnDismiss()) {
      _windowToDismiss.emplace_back(w);
      // Subscribed before Dismiss so that its end cannot be missed. A window already on its way
      // out ignores a second Dismiss, yet its end is still reported here. Windows that do not
      // tween out need no waiting.
      dismissSubscriptions[w] = w->OnDismissed.Subscribe([this](UIWindow* d) { OnWindowDismissed(d); });
    }
    w->Dismiss();
  }
  // With nothing to wait for, the requested windows are shown within this call.
  CheckDismissalsDone();
}

void UIWindowManager::OnWindowDismissed(UIWindow* window) {
  std::erase_if(_windowToDismiss,
                [window](const engine::Ref<UIWindow>& r) { return !r || r.get() == window; });
  dismissSubscriptions.erase(window);
  CheckDismissalsDone();
}

void UIWindowManager::OnWindowShown(UIWindow* window) {
  showSubscriptions.erase(window);
  std::erase_if(_windowToShow, [window](const engine::Ref<UIWindow>& r) { return r.get() == window; });
}

void UIWindowManager::CheckDismissalsDone() {
  // A destroyed window never reports its end.
  std::erase_if(_windowToDismiss, [](const engine::Ref<UIWindow>& r) { return !r; });
  if (!_windowToDismiss.empty()) return;
  // Goes backwards, so that erasing entry i does not shift the entries still to be visited.
  for (int i = static_cast<int>(_windowToShow.size()) - 1; i >= 0; --i) {
    if (i >= static_cast<int>(_windowToShow.size())) continue;  // a show handler changed the list
    UIWindow* w = _windowToShow[static_cast<std::size_t>(i)].get();
    if (!w) {
      _windowToShow.erase(_windowToShow.begin() + i);
      continue;
    }
    if (w->WillTweenOnShow()) {
      // Subscribed before Show, because a window set to show immediately raises OnShown inside
      // that call.
      showSubscriptions[w] = w->OnShown.Subscribe([this](UIWindow* s) { OnWindowShown(s); });
      w->Show();
    } else {
      // Erased before Show, whose handlers may change the list and make i point at another window.
      _windowToShow.erase(_windowToShow.begin() + i);
      w->Show();
    }
  }
}

}  // namespace OVFramework::Framework::UI
