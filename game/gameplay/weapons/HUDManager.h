/*
 * Declares the HUD in three parts: a bundle of widget references, an interface that accepts values
 * to show, and the component that joins them. The component is both the source and the receiver of
 * the values: it reads the player each frame and calls its own interface methods. Other code can
 * call the same methods, but health, weapon and ammunition are overwritten by the next poll while
 * their sources exist.
 */
#pragma once
// The gameplay package's own simple HUD: the active weapon's name, picture and ammunition, the
// player's health as text and bar, and a message window. (The game's level HUD is a screen of its
// own; this one serves small scenes and tools.)
#include <string>

#include "engine/render/Sprite.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"

namespace Ferrox::Runtime {
// Forward declarations are enough here because these types appear only in references and pointers;
// the source file includes the full ones.
class IHealth;
class IInventory;
class IWeaponReloading;
class WeaponID;
}  // namespace Ferrox::Runtime

namespace Ferrox::UI {

// HUDManager tests each widget before using it, so a scene may leave out the ones it does not
// need.
struct HUDComponents {
  engine::Ref<engine::RectTransform> hudWindow;
  engine::Ref<engine::Scrollbar> healthScrollbar;
  engine::Ref<engine::Text> healthPoint;
  engine::Ref<engine::Text> bulletCount;
  engine::Ref<engine::Text> clipCount;
  engine::Ref<engine::Text> weaponName;
  engine::Ref<engine::Image> weaponImage;
  engine::Ref<engine::RectTransform> messageWindow;
  engine::Ref<engine::Text> message;

  template <class V>
  void Fields(V& v) {
    v("hudWindow", hudWindow);
    v("healthScrollbar", healthScrollbar);
    v("healthPoint", healthPoint);
    v("bulletCount", bulletCount);
    v("clipCount", clipCount);
    v("weaponName", weaponName);
    v("weaponImage", weaponImage);
    v("messageWindow", messageWindow);
    v("message", message);
  }
};

// Callers that hold only this interface can drive the HUD without knowing the component behind it.
class IHUDCallbacks {
 public:
  virtual ~IHUDCallbacks() = default;
  virtual void HealthProcessing(int health, int maxHealth) = 0;
  // An empty name is replaced by a placeholder, and a null sprite means no new picture.
  virtual void WeaponProcessing(const std::string& name, engine::Sprite* weaponSprite) = 0;
  virtual void AmmoProcessing(int bulletCount, int clipCount) = 0;
  virtual void DisplayHUD(bool show) = 0;
  virtual void DisplayMessage(const std::string& text) = 0;
  virtual void HideMessage() = 0;
  virtual const HUDComponents& GetHUDComponents() const = 0;
};

class HUDManager : public engine::Behaviour, public IHUDCallbacks {
 public:
  void Awake() override;
  void LateUpdate() override;
  void HealthProcessing(int health, int maxHealth) override;
  void WeaponProcessing(const std::string& name, engine::Sprite* weaponSprite) override;
  void AmmoProcessing(int bulletCount, int clipCount) override;
  void DisplayHUD(bool show) override;
  void DisplayMessage(const std::string& text) override;
  void HideMessage() override;
  const HUDComponents& GetHUDComponents() const override { return components; }
  // Health and counts are written only when they change, so labels swapped in later keep their own
  // text until the next change.
  void SetComponents(const HUDComponents& value) { components = value; }
  engine::Transform* GetPlayer() const { return player.get(); }
  // Set this before Awake, the only place where the player's inventory and health are looked up.
  void SetPlayer(engine::Transform* value) { player = value; }

  template <class V>
  void Fields(V& v) {
    v("player", player);
    v("components", components);
  }

 private:
  // Reads the active weapon from the inventory, which must not be null.
  void TakeWeapon();

  engine::Ref<engine::Transform> player;
  HUDComponents components;
  engine::Ref<Runtime::IInventory> inventory;
  engine::Ref<Runtime::IHealth> health;
  engine::Ref<Runtime::IWeaponReloading> weaponReloading;
  // Not owned; null when the inventory reports no active weapon. SameWeapon does the comparing,
  // not the pointer value.
  Runtime::WeaponID* lastWeaponID = nullptr;
  // These three hold the values last handled, so that unchanged frames do not rebuild the text.
  int lastHealth = 0;
  int lastBulletCount = 0;
  int lastClipCount = 0;
};

}  // namespace Ferrox::UI
