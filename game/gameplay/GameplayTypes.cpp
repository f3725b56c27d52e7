/*
 * Registers the types of the five gameplay areas, one after another.
 */
#include "game/gameplay/GameplayTypes.h"

namespace Ferrox {

void RegisterGameplayTypes() {
  RegisterLevelTypes();
  RegisterAiTypes();
  RegisterPlayerTypes();
  RegisterWeaponTypes();
  RegisterBotTypes();
}

}  // namespace Ferrox
