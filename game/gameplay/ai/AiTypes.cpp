#include "game/gameplay/GameplayTypes.h"

namespace Ferrox {

void RegisterAiTypes() {}

}  // namespace Ferrox
