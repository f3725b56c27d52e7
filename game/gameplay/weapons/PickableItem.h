/*
 * Holds the settings and the used state of a collectable. The collecting side reads the type,
 * value and key, then sets IsUsed; the item reacts to that flag in its own LateUpdate, so the two
 * sides share no other signal.
 */
#pragma once
// An object the player collects by walking into it (or pressing its key while touching it): a weapon,
// ammunition for the held weapon, a health box or coins. Used up it hides and goes, or comes back
// after a delay.
#include <optional>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/input/KeyCode.h"
#include "engine/pool/IPoolable.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/FieldJson.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace Ferrox::Runtime {

class WeaponID;

class IPickableItem {
 public:
  virtual ~IPickableItem() = default;
  virtual bool IsUsed() const = 0;
  // Setting true is a request: the hiding, sound and removal follow later, in LateUpdate. Setting
  // false does not stop a routine that has already started.
  virtual void IsUsed(bool value) = 0;
};

class PickableItem : public engine::Behaviour, public IPickableItem, public engine::IPoolable {
 public:
  enum class ItemType { Weapon = 0, Ammo = 1, HealthBox = 2, SoftCurrency = 3 };
  // Auto is collected on contact, while ByKey also needs its key to go down during the contact.
  enum class PickupType { Auto = 0, ByKey = 1 };

  bool IsUsed() const override { return isUsed; }
  void IsUsed(bool value) override { isUsed = value; }
  void Awake() override;
  void LateUpdate() override;
  void OnSpawned() override;
  // The removal handle may still hold the endless marker routine, which would keep a reused copy
  // from ever being removed again.
  void OnDespawned() override { destroyItem.Reset(); }
  void PlaySoundEffect();

  engine::GameObject* GetItem() const { return item.get(); }
  void SetItem(engine::GameObject* value) { item = value; }
  bool AutoActivate() const { return autoActivate; }
  void AutoActivate(bool value) { autoActivate = value; }
  bool IsReusable() const { return isReusable; }
  void IsReusable(bool value) { isReusable = value; }
  float GetReusableDelay() const { return reusableDelay; }
  void SetReusableDelay(float value) { reusableDelay = value; }
  bool DestroyAfterUse() const { return destroyAfterUse; }
  void DestroyAfterUse(bool value) { destroyAfterUse = value; }
  ItemType GetObjectType() const { return objectType; }
  void SetObjectType(ItemType value) { objectType = value; }
  WeaponID* GetWeapon() const { return weapon; }
  void SetWeapon(WeaponID* value) { weapon = value; }
  int GetValue() const { return value; }
  void SetValue(int v) { value = v; }
  PickupType GetProcessingType() const { return pickupType; }
  void SetProcessingType(PickupType v) { pickupType = v; }
  // The key of a ByKey pick-up; none when empty or unknown.
  std::optional<engine::KeyCode> GetPickUpKey() const { return key; }
  // Keeps the name and the parsed key in step, so change the key through here and not through
  // pickUpKey alone.
  void SetPickUpKey(std::string name);
  engine::AudioClip* GetSoundEffect() const { return soundEffect; }
  void SetSoundEffect(engine::AudioClip* v) { soundEffect = v; }
  const std::string& GetPickUpMessage() const { return pickUpMessage; }
  void SetPickUpMessage(std::string v) { pickUpMessage = std::move(v); }
  const std::string& GetReplaceMessage() const { return replaceMessage; }
  void SetReplaceMessage(std::string v) { replaceMessage = std::move(v); }

  template <class V>
  void Fields(V& v) {
    v("item", item);
    v("pickupType", pickupType);
    v("objectType", objectType);
    v("pickUpMessage", pickUpMessage);
    v("replaceMessage", replaceMessage);
    v("weapon", weapon);
    v("autoActivate", autoActivate);
    v("value", value);
    v("isReusable", isReusable);
    v("reusableDelay", reusableDelay);
    v("destroyAfterUse", destroyAfterUse);
    // Only the name is listed as a field; Awake parses it into the key once the fields are filled.
    v("pickUpKey", pickUpKey);
    v("soundEffect", soundEffect);
  }

 private:
  // Clears isUsed only after the delay, so the item cannot be collected while it is hidden.
  engine::Routine Comeback();
  // A negative delay never finishes and destroys nothing; it just keeps destroyItem running.
  engine::Routine Remove(float delay);

  engine::Ref<engine::GameObject> item;  // the visible part
  PickupType pickupType = PickupType::Auto;
  ItemType objectType = ItemType::Weapon;
  std::string pickUpMessage;
  std::string replaceMessage;
  WeaponID* weapon = nullptr;
  // For weapons only: true asks the inventory to switch at once, and the item is used up only if
  // that succeeds.
  bool autoActivate = false;
  int value = 0;  // rounds, health points or coins
  bool isReusable = false;
  float reusableDelay = 0;  // s
  bool destroyAfterUse = false;
  std::string pickUpKey;  // key name, e.g. "E"
  engine::AudioClip* soundEffect = nullptr;
  bool isUsed = false;
  std::optional<engine::KeyCode> key;
  // Running while a reusable item waits to return, which stops LateUpdate from replaying the sound
  // on every frame.
  engine::RoutineHandle timer;
  engine::RoutineHandle destroyItem;
};

}  // namespace Ferrox::Runtime

template <>
struct engine::EnumNames<Ferrox::Runtime::PickableItem::ItemType> {
  // Order must follow the enum values, since a name's position stands for its number: HealthBox is
  // 2, so it sits third.
  static constexpr std::string_view names[] = {"Weapon", "Ammo", "HealthBox", "SoftCurrency"};
};
template <>
struct engine::EnumNames<Ferrox::Runtime::PickableItem::PickupType> {
  static constexpr std::string_view names[] = {"Auto", "ByKey"};
};
