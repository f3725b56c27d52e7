#include "game/ui/UiGameTypes.h"

namespace GameUi {

void RegisterMenuTypes() {}

}  // namespace GameUi
