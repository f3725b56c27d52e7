#include "game/ui/UiGameTypes.h"

namespace GameUi {

void RegisterHudTypes() {}

}  // namespace GameUi
