#include "game/gameplay/GameplayTypes.h"

namespace Ferrox {

void RegisterLevelTypes() {}

}  // namespace Ferrox
