/*
 * Registers the player behaviours and the two step tables with the engine, each under a text name.
 * It is one flat function that keeps no state of its own.
 */
#include "engine/scene/TypeRegistration.h"
#include "game/gameplay/GameplayTypes.h"
#include "game/gameplay/player/CharacterRagdollSystem.h"
#include "game/gameplay/player/FPCameraZoom.h"
#include "game/gameplay/player/FPController.h"
#include "game/gameplay/player/FPHealth.h"
#include "game/gameplay/player/FPSBody.h"
#include "game/gameplay/player/FPSoundScript.h"
#include "game/gameplay/player/FootstepProperties.h"
#include "game/gameplay/player/InverseKinematics.h"
#include "game/gameplay/player/LookAtCameraYRotation.h"
#include "game/gameplay/player/MobileInputController.h"
#include "game/gameplay/player/ReSpawnManager.h"
#include "game/gameplay/player/ShakeCamera.h"

namespace Ferrox {

// Sits in the outer namespace while the types live in Runtime, hence the using directive inside
// the body.
void RegisterPlayerTypes() {
  using namespace Runtime;
  // The template argument picks the class and the string is only text, so the compiler will not
  // notice a mismatch between them. When adding or renaming a type, check both.
  engine::RegisterType<FPController>("FPController");
  engine::RegisterType<FPHealth>("FPHealth");
  engine::RegisterType<FPCameraZoom>("FPCameraZoom");
  engine::RegisterType<LookAtCameraYRotation>("LookAtCameraYRotation");
  engine::RegisterType<ReSpawnManager>("ReSpawnManager");
  engine::RegisterType<FPSBody>("FPSBody");
  engine::RegisterType<MobileInputController>("MobileInputController");
  engine::RegisterType<CharacterRagdollSystem>("CharacterRagdollSystem");
  engine::RegisterType<InverseKinematics>("InverseKinematics");
  engine::RegisterType<FPSoundScript>("FPSoundScript");
  engine::RegisterType<ShakeCamera>("ShakeCamera");
  engine::RegisterType<FootstepProperties>("FootstepProperties");
  engine::RegisterType<ClimbstepProperties>("ClimbstepProperties");
}

}  // namespace Ferrox
