/*
 * Passes registration on to the menu and HUD areas.
 */
#include "game/ui/UiGameTypes.h"

namespace GameUi {

void RegisterGameUiTypes() {
  RegisterMenuTypes();
  RegisterHudTypes();
}

}  // namespace GameUi
