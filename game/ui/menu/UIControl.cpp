/*
 * Decides which menu screen is on show and what Back does. Screen requests and GoBack meet in
 * Present, which records the current screen, hands its windows to the window manager and then
 * raises ScreenChanged. A request can add the screen being left to the back stack, while GoBack
 * takes entries off it. Awake has to fill the type map first, since a request by type that finds
 * no entry falls to the default screen.
 */
#include "game/ui/menu/UIControl.h"

#include <algorithm>
#include <string>

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/EventSystem.h"
#include "game/core/App.h"
#include "game/core/SoundManager.h"
#include "game/services/Ads/Ads.h"
#include "game/services/Ads/AppOpenAdManager.h"
#include "game/ui/menu/UIBuyItemThanks.h"
#include "game/ui/menu/UICrosspromotionRectBanner.h"
#include "game/ui/menu/UILoadingPopup.h"

namespace OVFramework::Framework::UI {

void UIControl::RegisterMessages(engine::MessageMap<UIControl>& m) {
  m.Add("BackAction", &UIControl::BackAction);
  m.Add("ShowScreen", static_cast<void (UIControl::*)(UIScreenType)>(&UIControl::ShowScreen));
}

// The first screen listed for a type wins: a second one of that type is logged and left out of the
// map, though it can still be shown by pointer.
void UIControl::Awake() {
  _instance = this;
  engine::Time::SetTimeScale(1);
  _screenStack.clear();
  _screensByType.clear();
  for (auto& ref : _screens) {
    UIScreen* screen = ref.get();
    if (!screen) continue;
    auto it = _screensByType.find(screen->ScreenType());
    if (it != _screensByType.end() && it->second) {
      std::string typeName(engine::EnumNames<UIScreenType>::names[static_cast<int>(screen->ScreenType())]);
      engine::Log::Write(engine::LogLevel::Info, "Contain same screen type of:" + typeName + "(" +
                                                     screen->gameObject().Name() + "," +
                                                     it->second->gameObject().Name() + ") ");
      continue;
    }
    _screensByType[screen->ScreenType()] = screen;
  }
}

void UIControl::OnDestroy() {
  // A newer control may have taken the slot in its own Awake, and this one's end must not clear
  // it.
  if (_instance.get() == this) _instance = nullptr;
}

void UIControl::Start() { StartRoutine(StartSequence()); }

engine::Routine UIControl::StartSequence() {
  Audio::SoundManager::PlayMusic();
  // The default screen goes up first and the requested one a frame later. The request is then set
  // back to Home, so the next menu start does not open it again.
  ShowScreen(_defaultScreen.get());
  co_await engine::Wait::NextFrame();
  if (StartupScreen() != UIScreenType::Home) {
    ShowScreen(StartupScreen());
    SetStartupScreen(UIScreenType::Home);
  }
  ProfileData* user = App::IsVaild() ? App::User() : nullptr;
  bool adsFree = user && user->AdsFree();
  if (_isSessionStart && !App::FirstSession() && !adsFree) {
    auto* ads = App::IsVaild() ? App::Ads() : nullptr;
    // A splash ad already shown rules out the ad rectangle here, but a loaded cross-promotion
    // banner still opens the popup.
    bool rect = !::AppOpenAdManager::SplashAdShown() && ads && ads->RectangleBannerReady();
    if (rect || CrossPromotionBannerLoaded()) {
      if (UIPopupWindow* popup = GetPopupNamed("UISplashAdPopupWindow")) {
        popup->Show();
        // The awaiter is a named local: g++ 12 destroys a capturing lambda temporary inside co_await
        // twice, which here released the popup's handle twice.
        auto closed = engine::Wait::While([popup = engine::Ref<UIPopupWindow>(popup)] {
          return popup && popup->gameObject().ActiveInHierarchy();
        });
        co_await closed;
      }
    }
  }
  // The flag is static, so a later menu start in the same run skips this popup, even if none was
  // shown now.
  _isSessionStart = false;
}

UIScreen* UIControl::ScreenOf(UIScreenType type) const {
  auto it = _screensByType.find(type);
  return it != _screensByType.end() ? it->second.get() : nullptr;
}

void UIControl::ShowScreen(UIScreenType type) {
  UIScreen* screen = ScreenOf(type);
  ShowScreen(screen ? screen : _defaultScreen.get());
}

void UIControl::ShowScreen(UIScreen* screen) {
  if (!screen || !screen->HasWindows() || screen == _currentScreen.get()) return;
  auto it = std::find_if(_screenStack.begin(), _screenStack.end(),
                         [screen](const engine::Ref<UIScreen>& s) { return s.get() == screen; });
  // A screen already in the history is cut out together with what came after it. With A, B, C
  // stacked and D on show, asking for B leaves just A stacked, and D is not added.
  if (it != _screenStack.end()) {
    _screenStack.erase(it, _screenStack.end());
  } else if (UIScreen* current = _currentScreen.get(); current && current->CanBack()) {
    _screenStack.emplace_back(current);
  }
  Present(screen);
  ++_screenChangedTimes;
  // The ad check runs on the 5th, 10th, 15th change and so on. GoBack calls Present directly, so
  // steps back are not counted.
  if (_screenChangedTimes % 5 != 0) return;
  ProfileData* user = App::IsVaild() ? App::User() : nullptr;
  auto* ads = App::IsVaild() ? App::Ads() : nullptr;
  if ((user && user->AdsFree()) || !ads) return;
  if (!ads->CanShowRectBetweenScreenChange() || !ads->TimeCanShowInterstitial()) return;
  if (ads->RectangleBannerReady() || CrossPromotionBannerLoaded())
    if (UIPopupWindow* popup = GetPopupNamed("UISplashAdPopupWindow")) popup->Show();
}

void UIControl::Present(UIScreen* screen) {
  // Set before the windows change and the event fires, so a listener that asks for CurrentScreen
  // gets the new one.
  _currentScreen = screen;
  if (_windowManager) _windowManager->ShowWindows(screen->Windows());
  ScreenChanged.Invoke(screen);
}

void UIControl::BackAction() {
  if (_windowManager && !_windowManager->ActivePopupWindows().empty()) return;
  UIScreen* current = _currentScreen.get();
  if (current && (current == _defaultScreen.get() || current->ScreenType() == UIScreenType::Home)) {
    if (UIPopupWindow* exit = GetPopupNamed("UIExitGamePopup")) exit->Show();
    return;
  }
  GoBack();
}

void UIControl::OnBackKey() {
  if (UILoadingPopup::AnyShowing()) return;  // the cover waits for what it covers
  // On the desktop Escape is the only way out of a dialog, so it closes the top popup first, then a
  // popup that lives inside one of the screen's windows (a tooltip).
  if (_windowManager) {
    auto popups = _windowManager->ActivePopupWindows();
    if (!popups.empty()) {
      popups.back()->Dismiss();
      return;
    }
  }
  if (UIScreen* current = _currentScreen.get())
    for (auto& w : current->Windows()) {
      if (!w) continue;
      // A popup already dismissing is passed over, so another press goes on to the next one
      // showing or to BackAction.
      for (UIPopupWindow* p : w->gameObject().GetComponentsInChildren<UIPopupWindow>())
        if (p->Showing() && !p->Dismissing()) {
          p->Dismiss();
          return;
        }
    }
  BackAction();
}

// An unset CanGoBack allows the step. Empty handles in the stack are dropped on the way, and an
// exhausted stack leads to the default screen. Going through ShowScreen instead could push the
// screen being left.
void UIControl::GoBack() {
  if (CanGoBack && !CanGoBack()) return;
  UIScreen* next = nullptr;
  while (!next && !_screenStack.empty()) {
    next = _screenStack.back().get();
    _screenStack.pop_back();
  }
  if (!next) next = _defaultScreen.get();
  if (!next) return;
  Present(next);
}

UIPopupWindow* UIControl::GetPopupNamed(std::string_view typeName) const {
  if (!_windowManager) return nullptr;
  for (auto& ref : _windowManager->_popupWindows) {
    UIPopupWindow* p = ref.get();
    if (!p) continue;
    const engine::TypeInfo* info = engine::TypeRegistry::Instance().Find(*p);
    if (info && info->name == typeName) return p;
  }
  return nullptr;
}

void UIControl::ShowThanks(Store::IBuyable* item) {
  UIControl* control = Instance();
  if (auto* thanks = control ? control->GetPopup<UIBuyItemThanks>() : nullptr) thanks->Show(item);
}

void UIControl::Quit() { App::Quit(); }

bool UIControl::CrossPromotionBannerLoaded() {
  UICrosspromotionRectBanner* banner = UICrosspromotionRectBanner::Instance();
  return banner && banner->Loaded();
}

void UIControl::FollowBackKey() {
  engine::EventSystem* events = engine::EventSystem::Current();
  if (events == backSource) return;
  // The source is kept for comparison and is not dereferenced. Update polls it, so a change of
  // event system moves the subscription, and having none leaves an empty one.
  backSource = events;
  backSubscription = events ? events->onBack.Subscribe([this] { OnBackKey(); }) : engine::Subscription{};
}

void UIControl::Update() { FollowBackKey(); }

}  // namespace OVFramework::Framework::UI
