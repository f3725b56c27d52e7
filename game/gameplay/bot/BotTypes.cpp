/*
 * Registers LevelBot with the engine under its name; the static local makes repeat calls do
 * nothing.
 */
#include "engine/scene/TypeRegistration.h"
#include "game/gameplay/GameplayTypes.h"
#include "game/gameplay/bot/LevelBot.h"

namespace Ferrox {

void RegisterBotTypes() {
  static const bool done = [] {
    engine::RegisterType<Runtime::LevelBot>("LevelBot");
    return true;
  }();
  (void)done;
}

}  // namespace Ferrox
