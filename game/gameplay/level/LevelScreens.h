#pragma once
// The screens the level controller drives. The UI implements these interfaces on its components in
// the level scene; the controller finds them there at start (inactive objects included) unless they
// were set through its setters. Every one may be missing: the level then plays without that screen.
#include <functional>

namespace Ferrox::Runtime {
class IHealth;
}

// The end screen: shown once, after the end delay, with the three ways on.
class ILevelEndScreen {
 public:
  virtual ~ILevelEndScreen() = default;
  virtual void Show(std::function<void()> continueAction, std::function<void()> retry,
                    std::function<void()> upgrade) = 0;
};

// The pause panel.
class ILevelPauseScreen {
 public:
  virtual ~ILevelPauseScreen() = default;
  virtual void Show(std::function<void()> resume, std::function<void()> mainMenu) = 0;
  // Whether the panel's object is active in the scene.
  virtual bool IsShown() const = 0;
  virtual void Hide() = 0;
};

// The weapon-switch popup; the crosshair stays hidden while it is open.
class IWeaponSwitchPopup {
 public:
  virtual ~IWeaponSwitchPopup() = default;
  virtual void Show() = 0;
  virtual bool IsShown() const = 0;
};

// The in-level HUD, as far as the controller calls it: the squad member's portrait.
class ILevelHud {
 public:
  virtual ~ILevelHud() = default;
  // Binds the portrait to a newly spawned squad member's health.
  virtual void SetMercenaryHealth(Ferrox::Runtime::IHealth* health) = 0;
};

// The top bar's coin display lives in the menus; the UI library sets the hook at registration.
class LevelTopBar {
 public:
  static void SetLockHook(std::function<void(bool)> hook) { lockHook() = std::move(hook); }
  static void SetLocked(bool locked) {
    if (lockHook()) lockHook()(locked);
  }

 private:
  static std::function<void(bool)>& lockHook() {
    static std::function<void(bool)> hook;
    return hook;
  }
};
