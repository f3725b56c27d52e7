#pragma once
// Switches the menu from one set of windows to another and keeps the popups on show. A new set
// starts showing only when every outgoing window has finished its backward play, last to first.
#include <map>
#include <vector>

#include "engine/base/Event.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "game/ui/menu/UIPopupWindow.h"
#include "game/ui/menu/UIWindow.h"

namespace OVFramework::Framework::UI {

class UIWindowManager : public engine::Behaviour {
 public:
  std::vector<engine::Ref<UIWindow>> _windows;
  std::vector<engine::Ref<UIPopupWindow>> _popupWindows;

  engine::Event<UIPopupWindow*> OnPopupShown;
  engine::Event<UIPopupWindow*> OnPopupDismissed;
  engine::Event<> WillShowPopup;
  engine::Event<> AllPopupDismissed;

  void ShowWindows(const std::vector<engine::Ref<UIWindow>>& windows);
  template <class T>
  T* GetPopup() const {
    for (auto& p : _popupWindows)
      if (auto* t = dynamic_cast<T*>(p.get())) return t;
    return nullptr;
  }
  // Popups from the end of their entry to the end of their dismissal, in the order they finished
  // showing.
  std::vector<UIPopupWindow*> ActivePopupWindows() const;
  // The windows whose show or dismissal is still awaited.
  int PendingShows() const { return static_cast<int>(_windowToShow.size()); }
  int PendingDismissals() const { return static_cast<int>(_windowToDismiss.size()); }

  void Awake() override;
  void OnDestroy() override;
  void OnDisable() override;

  template <class V>
  void Fields(V& v) {
    v("_windows", _windows);
    v("_popupWindows", _popupWindows);
  }

 private:
  void DropPending();
  void CheckDismissalsDone();
  void OnWindowDismissed(UIWindow* window);
  void OnWindowShown(UIWindow* window);

  std::vector<engine::Ref<UIWindow>> _windowToShow;
  std::vector<engine::Ref<UIWindow>> _windowToDismiss;
  std::vector<engine::Ref<UIPopupWindow>> _activePopupWindows;
  std::map<UIWindow*, engine::Subscription> showSubscriptions;
  std::map<UIWindow*, engine::Subscription> dismissSubscriptions;
  engine::SubscriptionSet popupSubscriptions;
};

}  // namespace OVFramework::Framework::UI
