#pragma once
// Makes the game's screens, windows, popups and HUD components loadable by name. Call once at
// start-up (the executable's type registry and tests do).
namespace GameUi {

void RegisterGameUiTypes();

// One per area, each in its own folder.
void RegisterMenuTypes();
void RegisterHudTypes();

}  // namespace GameUi
