#include "game/gameplay/GameplayTypes.h"

namespace Ferrox {

void RegisterWeaponTypes() {}

}  // namespace Ferrox
