#pragma once
// The menu scene's screen controller: shows one screen at a time through the window manager, keeps
// the back stack, answers the back key, and opens the screen another scene asked for.
#include <functional>
#include <map>
#include <string_view>
#include <vector>

#include "engine/base/Event.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "game/core/MenuStartup.h"
#include "game/core/UIScreenType.h"
#include "game/model/IBuyable.h"
#include "game/ui/menu/UIScreen.h"
#include "game/ui/menu/UIWindowManager.h"

namespace OVFramework::Framework::UI {

class UIControl : public engine::Behaviour {
 public:
  engine::Ref<UIScreen> _defaultScreen;
  std::vector<engine::Ref<UIScreen>> _screens;
  engine::Ref<UIWindowManager> _windowManager;

  static UIControl* Instance() { return _instance.get(); }
  static UIScreenType StartupScreen() { return MenuStartup::StartupScreen(); }
  static void SetStartupScreen(UIScreenType value) { MenuStartup::SetStartupScreen(value); }
  // The first menu display of a run has not happened yet (tests reset it).
  static bool IsSessionStart() { return _isSessionStart; }
  static void SetSessionStart(bool value) { _isSessionStart = value; }

  UIScreen* CurrentScreen() const { return _currentScreen.get(); }
  UIWindowManager* WindowManager() const { return _windowManager.get(); }
  std::function<bool()> CanGoBack;
  engine::Event<UIScreen*> ScreenChanged;
  int ScreenChangedTimes() const { return _screenChangedTimes; }
  int BackStackSize() const { return static_cast<int>(_screenStack.size()); }
  UIScreen* ScreenOf(UIScreenType type) const;

  void ShowScreen(UIScreen* screen);
  void ShowScreen(UIScreenType type);
  // The back command of buttons: nothing while a popup is on show; the exit popup on the home
  // screen; otherwise the previous screen.
  void BackAction();
  void GoBack();
  // The device's back key: closes the top popup first (a tracked one, else one inside the screen's
  // windows), then acts as BackAction.
  void OnBackKey();

  template <class T>
  T* GetPopup() const {
    return _windowManager ? _windowManager->GetPopup<T>() : nullptr;
  }
  template <class T>
  void ShowPopup(UIPopupWindow::Callback closeAction = {}) {
    if (T* p = GetPopup<T>()) p->Show(std::move(closeAction));
  }
  // A popup found by its registered type name (a popup type that lives in another area).
  UIPopupWindow* GetPopupNamed(std::string_view typeName) const;
  // The item-thanks popup for a pack granted outside a buy panel (the free coins).
  static void ShowThanks(Store::IBuyable* item);
  static void Quit();
  // The cross-promotion banner's picture is ready to stand in for a rectangle ad.
  static bool CrossPromotionBannerLoaded();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  template <class V>
  void Fields(V& v) {
    v("_defaultScreen", _defaultScreen);
    v("_screens", _screens);
    v("_windowManager", _windowManager);
  }
  static void RegisterMessages(engine::MessageMap<UIControl>& m);

 private:
  engine::Routine StartSequence();
  void Present(UIScreen* screen);
  bool RectAdReady() const;
  void FollowBackKey();

  static inline engine::Ref<UIControl> _instance;
  static inline bool _isSessionStart = true;
  std::vector<engine::Ref<UIScreen>> _screenStack;
  engine::Ref<UIScreen> _currentScreen;
  std::map<UIScreenType, engine::Ref<UIScreen>> _screensByType;
  int _screenChangedTimes = 0;
  engine::Subscription backSubscription;
  const void* backSource = nullptr;
};

}  // namespace OVFramework::Framework::UI
