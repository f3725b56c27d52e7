/*
 * Registers the level's types with the engine, each under a string equal to its class name.
 */
#include "engine/scene/TypeRegistration.h"
#include "game/gameplay/GameplayTypes.h"
#include "game/gameplay/level/EnemyComponent.h"
#include "game/gameplay/level/EnemyIK.h"
#include "game/gameplay/level/GameManager.h"
#include "game/gameplay/level/InfoGroup.h"
#include "game/gameplay/level/LevelNavMesh.h"
#include "game/gameplay/level/PlayerSpots.h"
#include "game/gameplay/level/SpwanPoint.h"
#include "game/gameplay/level/SquadMemberSetter.h"

namespace Ferrox {

// The string and the template argument are separate, so renaming a class leaves its registered
// name unchanged until the string is edited too. PlayerSpots and SpwanPoint live in the global
// namespace and are still found from inside Ferrox.
void RegisterLevelTypes() {
  engine::RegisterType<GameManager>("GameManager");
  engine::RegisterType<EnemySpawnPackList>("EnemySpawnPackList");
  engine::RegisterType<SpwanPoint>("SpwanPoint");
  engine::RegisterType<PlayerSpots>("PlayerSpots");
  engine::RegisterType<LevelNavMesh>("LevelNavMesh");
  engine::RegisterType<EnemyComponent>("EnemyComponent");
  engine::RegisterType<EnemyIK>("EnemyIK");
  engine::RegisterType<EnemyIKStore>("EnemyIKStore");
  engine::RegisterType<InfoGroup>("InfoGroup");
  engine::RegisterType<SquadMemberSetter>("SquadMemberSetter");
}

}  // namespace Ferrox
