/*
 * Registers the component types of the AI package with the engine, each under a text name. It
 * holds no state and only has to be called for the names to become known. The soldier classes and
 * the simple AI classes share one set of names without their namespaces, so each name must stay
 * distinct.
 */
#include "engine/scene/TypeRegistration.h"
#include "game/gameplay/GameplayTypes.h"
#include "game/gameplay/ai/AIAnimatorHandler.h"
#include "game/gameplay/ai/AIAttackSystem.h"
#include "game/gameplay/ai/AIController.h"
#include "game/gameplay/ai/AIFieldOfView.h"
#include "game/gameplay/ai/AIHealth.h"
#include "game/gameplay/ai/AIReloadSystem.h"
#include "game/gameplay/ai/Combatant.h"
#include "game/gameplay/ai/CoverPoint.h"
#include "game/gameplay/ai/RagdollManager.h"
#include "game/gameplay/ai/SoldierAgent.h"
#include "game/gameplay/ai/SoldierGun.h"
#include "game/gameplay/ai/SoldierHealth.h"
#include "game/gameplay/ai/SoldierHitZone.h"
#include "game/gameplay/ai/SoldierSquadLeader.h"

namespace Ferrox {

void RegisterAiTypes() {
  using namespace SoldierAI;
  using namespace OVFramework::Framework::RagdollSystem;
  engine::RegisterType<Combatant>("Combatant");
  engine::RegisterType<CoverPoint>("CoverPoint");
  // Declared in CoverPoint.h together with CoverPoint, so it has no include of its own.
  engine::RegisterType<SoldierKillPlane>("SoldierKillPlane");
  engine::RegisterType<SoldierAgent>("SoldierAgent");
  engine::RegisterType<SoldierGun>("SoldierGun");
  engine::RegisterType<SoldierHealth>("SoldierHealth");
  engine::RegisterType<SoldierHitZone>("SoldierHitZone");
  engine::RegisterType<SoldierSquadLeader>("SoldierSquadLeader");
  // Only the two rig kinds are registered, not their base: their initialize() sets isInitialized,
  // without which LateUpdate just drops requests.
  engine::RegisterType<RagdollManagerHum>("RagdollManagerHum");
  engine::RegisterType<RagdollManagerGen>("RagdollManagerGen");
  // The gameplay package's own simple soldier.
  engine::RegisterType<Ferrox::AI::AIController>("AIController");
  engine::RegisterType<Ferrox::AI::AIFieldOfView>("AIFieldOfView");
  engine::RegisterType<Ferrox::AI::AIAttackSystem>("AIAttackSystem");
  engine::RegisterType<Ferrox::AI::AIReloadSystem>("AIReloadSystem");
  engine::RegisterType<Ferrox::AI::AIHealth>("AIHealth");
  engine::RegisterType<Ferrox::AI::AIAnimatorHandler>("AIAnimatorHandler");
}

}  // namespace Ferrox
