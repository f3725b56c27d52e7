#include "engine/scene/TypeRegistration.h"
#include "game/ui/UiGameTypes.h"
#include "game/ui/level/HUDDamage.h"
#include "game/ui/level/HUDDamageText.h"
#include "game/ui/level/HUDPlayerHitMaker.h"
#include "game/ui/level/Radar.h"

namespace GameUi {

void RegisterHudTypes() {
  using namespace OVFramework::Framework::UI;
  engine::RegisterType<HUDDamage>("HUDDamage");
  engine::RegisterType<HUDDamageText>("HUDDamageText");
  engine::RegisterType<HUDPlayerHitMaker>("HUDPlayerHitMaker");
  engine::RegisterType<Radar>("Radar");
  engine::RegisterType<RadarableObject>("RadarableObject");
}

}  // namespace GameUi
