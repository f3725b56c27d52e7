#include "game/gameplay/GameplayTypes.h"

namespace Ferrox {

void RegisterPlayerTypes() {}

}  // namespace Ferrox
