/*
 * Connects the level's screens to the rest of the program in a single call. It first registers the
 * component types with the engine under string names, then installs the hooks through which
 * gameplay code reports coin display locks, damage, player hits and pickups. The gameplay side
 * thus calls only its own hook classes, and the UI types are named here.
 */
#include "engine/scene/TypeRegistration.h"
#include "game/gameplay/TopBarLock.h"
#include "game/gameplay/ai/HUDDamageHook.h"
#include "game/gameplay/level/LevelScreens.h"
#include "game/gameplay/player/PlayerHitMarker.h"
#include "game/gameplay/weapons/PickupItemSystem.h"
#include "game/ui/UiGameTypes.h"
#include "game/ui/level/HUDDamage.h"
#include "game/ui/level/HUDDamageText.h"
#include "game/ui/level/HUDPlayerHitMaker.h"
#include "game/ui/level/Radar.h"
#include "game/ui/level/UIBuyPowerupPopup.h"
#include "game/ui/level/UIControlsHint.h"
#include "game/ui/level/UIEndScreen.h"
#include "game/ui/level/UIExitGamePopup.h"
#include "game/ui/level/UIHUD.h"
#include "game/ui/level/UIHUDManager.h"
#include "game/ui/level/UIHUDPickItem.h"
#include "game/ui/level/UIHUDWeaponDisplay.h"
#include "game/ui/level/UILoading.h"
#include "game/ui/level/UIMercenary.h"
#include "game/ui/level/UIOptionWindow.h"
#include "game/ui/level/UIOptions.h"
#include "game/ui/level/UIPause.h"
#include "game/ui/level/UIPowerupButton.h"
#include "game/ui/level/UIPowerupInfo.h"
#include "game/ui/level/UISelectWeaponItem.h"
#include "game/ui/level/UISelectWeaponPopup.h"
#include "game/ui/level/UITouchControls.h"
#include "game/ui/level/UIUnlockedPopup.h"

namespace GameUi {

// None of the hooks captures anything, so they hold no pointer to a HUD and stay valid while
// levels come and go. Whichever HUD is up is looked up when the hook is called.
void RegisterHudTypes() {
  using namespace OVFramework::Framework::UI;
  // The names are plain strings without the namespace, also for the Powerup types further down.
  // Two classes with the same short name would therefore ask for the same entry, and renaming a
  // class does not change its string.
  engine::RegisterType<HUDDamage>("HUDDamage");
  engine::RegisterType<HUDDamageText>("HUDDamageText");
  engine::RegisterType<HUDPlayerHitMaker>("HUDPlayerHitMaker");
  engine::RegisterType<Radar>("Radar");
  engine::RegisterType<RadarableObject>("RadarableObject");
  engine::RegisterType<UIHUD>("UIHUD");
  engine::RegisterType<UIHUDWeaponDisplay>("UIHUDWeaponDisplay");
  engine::RegisterType<UIHUDManager>("UIHUDManager");
  engine::RegisterType<UIHUDPickItem>("UIHUDPickItem");
  engine::RegisterType<UIMercenary>("UIMercenary");
  engine::RegisterType<UIPause>("UIPause");
  engine::RegisterType<UILoading>("UILoading");
  engine::RegisterType<UITouchControls>("UITouchControls");
  engine::RegisterType<UIControlsHint>("UIControlsHint");
  engine::RegisterType<UIEndScreen>("UIEndScreen");
  engine::RegisterType<UIUnlockedPopup>("UIUnlockedPopup");
  engine::RegisterType<UIOptions>("UIOptions");
  engine::RegisterType<UIExitGamePopup>("UIExitGamePopup");
  engine::RegisterType<UIOptionWindow>("UIOptionWindow");
  engine::RegisterType<UISelectWeaponPopup>("UISelectWeaponPopup");
  engine::RegisterType<UISelectWeaponItem>("UISelectWeaponItem");
  engine::RegisterType<OVFramework::Framework::Powerup::UIPowerupButton>("UIPowerupButton");
  engine::RegisterType<OVFramework::Framework::Powerup::UIBuyPowerupPopup>("UIBuyPowerupPopup");
  engine::RegisterType<UIPowerupInfo>("UIPowerupInfo");
  // The level locks the coin display before paying; the end screen unlocks it.
  LevelTopBar::SetLockHook([](bool locked) { TopBarLock::SetLocked(locked); });
  // The gameplay reaches the HUD through these; each does nothing while no level HUD is up.
  SoldierAI::HUDDamageHook::Set([](int damage, engine::Transform* hit, const engine::Vector3& point,
                                   float m) { HUDDamage::Show(damage, hit, point, m); });
  // This forwards to the same static call that HUDPlayerHitMaker installs for itself in Awake, so
  // a waking HUD replaces the handler without changing what a hit does. When that HUD is destroyed
  // it leaves the handler empty until another one wakes.
  Ferrox::Runtime::PlayerHitMarker::SetHandler(
      [](engine::Transform* from) { HUDPlayerHitMaker::CreateHitMarkerObject(from); });
  // The two enumerations list the kinds in the same order.
  Ferrox::Runtime::PickupItemSystem::SetPromptHook(
      [](Ferrox::Runtime::PickableItem::ItemType type, int amount) {
        // The cast goes by position, not by name: the kind with value 2 on the gameplay side
        // becomes the kind with value 2 on the HUD side. A kind inserted or moved in one
        // enumeration needs the same change in the other, or the kinds after it would show as the
        // wrong item.
        if (auto* hud = UIHUDManager::Instance())
          hud->Pickup(static_cast<PickItemType>(static_cast<int>(type)), amount);
      });
}

}  // namespace GameUi
