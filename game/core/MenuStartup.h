#pragma once
// The screen requested for the next menu display. The application object writes it when it starts a
// menu load; the menu scene's screen controller reads it (as its static StartupScreen) when it shows
// the menu.
#include "game/core/UIScreenType.h"

namespace OVFramework::Framework::UI {

class MenuStartup {
 public:
  static UIScreenType StartupScreen() { return startupScreen; }
  static void SetStartupScreen(UIScreenType value) { startupScreen = value; }

 private:
  static inline UIScreenType startupScreen = UIScreenType::Home;
};

}  // namespace OVFramework::Framework::UI
