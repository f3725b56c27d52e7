#pragma once
// The desktop weapon holders: slots bound to keyboard keys, each holding at most one weapon, chosen by
// number keys and the mouse wheel; "Drop" throws the held weapon away. SimpleInventory keeps a list of
// slots, AdvancedInventory named groups of them (a weapon belongs to the group named by its
// identity's group). Neither keeps a last weapon nor gives picked weapons back.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/FieldJson.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "game/gameplay/weapons/IInventory.h"
#include "game/model/WeaponID.h"

namespace Ferrox::Runtime {

class InventorySlot {
 public:
  InventorySlot() = default;
  InventorySlot(std::string key, WeaponID* weapon) : key(std::move(key)), weapon(weapon) {}
  static const InventorySlot Empty;
  // A key name such as "Alpha1"; empty for none.
  const std::string& GetKey() const { return key; }
  void SetKey(std::string value) { key = std::move(value); }
  WeaponID* GetWeapon() const { return weapon; }
  void SetWeapon(WeaponID* value) { weapon = value; }
  bool operator==(const InventorySlot& o) const { return key == o.key && SameWeapon(weapon, o.weapon); }
  std::size_t GetHashCode() const;

  template <class V>
  void Fields(V& v) {
    v("key", key);
    v("weapon", weapon);
  }

 private:
  std::string key;
  WeaponID* weapon = nullptr;
};

class InventoryGroup {
 public:
  InventoryGroup() = default;
  InventoryGroup(std::string name, std::vector<InventorySlot> slots)
      : name(std::move(name)), inventorySlots(std::move(slots)) {}
  static const InventoryGroup Empty;
  const std::string& GetName() const { return name; }
  void SetName(std::string value) { name = std::move(value); }
  std::vector<InventorySlot>& GetInventorySlots() { return inventorySlots; }
  const std::vector<InventorySlot>& GetInventorySlots() const { return inventorySlots; }
  void SetInventorySlotsRange(std::vector<InventorySlot> value) { inventorySlots = std::move(value); }
  const InventorySlot& GetInventorySlot(int i) const {
    return inventorySlots.at(static_cast<std::size_t>(i));
  }
  void SetInventorySlot(int i, const InventorySlot& s) { inventorySlots.at(static_cast<std::size_t>(i)) = s; }
  int GetInventorySlotsLength() const { return static_cast<int>(inventorySlots.size()); }
  // Groups are told apart by name; the hash is the name's, so it agrees with equality.
  bool operator==(const InventoryGroup& o) const { return name == o.name; }
  std::size_t GetHashCode() const { return std::hash<std::string>{}(name); }

  template <class V>
  void Fields(V& v) {
    v("name", name);
    v("inventorySlots", inventorySlots);
  }

 private:
  std::string name = "----";
  std::vector<InventorySlot> inventorySlots;
};

enum class SwitchWeaponMode { ByKey = 0, ByMouseWheel = 1, Both = 2 };

// What both holders share: the weapon objects under the camera and the timed changes.
class KeyboardInventory : public engine::Behaviour, public IInventory {
 public:
  engine::Event<>& OnWeaponChanged() override { return onWeaponChanged; }
  bool ActivateWeapon(WeaponID* weapon) override { return ActivateWeapon(weapon, true); }
  bool ActivateWeapon(WeaponID* weapon, bool notifyEvent) override;
  bool ActivateWeapon(const std::string& key);
  engine::Transform* GetActiveWeaponTransform() const override { return GetWeapon(GetActiveWeaponID()); }
  WeaponID* GetActiveWeaponID() const override;
  // These holders keep no last weapon.
  WeaponID* GetLastWeaponID() const override { return GetActiveWeaponID(); }
  engine::Transform* GetWeapon(WeaponID* weapon) const override;
  void HideWeapon(bool hide) override;
  void Drop() override;
  void Update() override;
  const std::string& GetCurrentWeaponKey() const { return currentWeaponKey; }
  int WeaponCount() const;
  bool IsBusy() const;

 protected:
  void BuildWeapons();
  virtual std::vector<InventorySlot*> AllSlots() = 0;
  std::vector<const InventorySlot*> AllSlots() const;
  InventorySlot* SlotOfKey(const std::string& key);
  // The slot whose key becomes active after a switch to `weapon`.
  virtual InventorySlot* SlotFor(WeaponID* weapon) = 0;
  virtual bool TriggersPutAway() const { return false; }
  virtual void WheelSelection(float wheel) = 0;
  bool Holds(WeaponID* weapon) const;
  void KeySelection();
  void StartReplace(WeaponID* target);
  engine::Transform& Camera() const { return _FPCamera ? *_FPCamera.get() : transform(); }

  engine::Ref<engine::Transform> _FPCamera;
  bool allowIdenticalWeapons = false;  // set: a weapon already in a slot is refused
  SwitchWeaponMode switchMode = SwitchWeaponMode::Both;
  std::string startWeaponKey;
  std::unordered_map<std::string, engine::Ref<engine::Transform>> cacheIDToTransform;  // by weapon id
  std::string currentWeaponKey;
  engine::RoutineHandle switchWeaponAnimation, replaceWeaponAnimation, hideWeaponAnimation,
      dropWeaponAnimation;
  engine::Event<> onWeaponChanged;

 private:
  engine::Routine SwitchRoutine(WeaponID* target);
  engine::Routine ReplaceRoutine(WeaponID* target);
  engine::Routine HideRoutine();
  engine::Routine DropRoutine();
  void SpawnDrop(const DropProperties& drop);
};

class SimpleInventory : public KeyboardInventory {
 public:
  void Awake() override;
  bool Add(WeaponID* weapon) override;
  bool Remove(WeaponID* weapon) override;
  bool Remove(const std::string& key);
  bool Replace(WeaponID* weapon) override;
  bool Replace(WeaponID* inventoryWeapon, WeaponID* someWeapon) override;
  bool AddSlot(const std::string& key, WeaponID* weapon);
  bool RemoveSlot(const std::string& key);
  bool IsFull(const std::string&) const override { return IsFull(); }
  bool IsFull() const;
  int SlotCount() const { return static_cast<int>(slots.size()); }
  const std::vector<InventorySlot>& GetSlots() const { return slots; }

  template <class V>
  void Fields(V& v) {
    v("_FPCamera", _FPCamera);
    v("slots", slots);
    v("allowIdenticalWeapons", allowIdenticalWeapons);
    v("switchMode", switchMode);
    v("startWeaponKey", startWeaponKey);
  }

 protected:
  std::vector<InventorySlot*> AllSlots() override;
  InventorySlot* SlotFor(WeaponID* weapon) override;
  void WheelSelection(float wheel) override;

 private:
  std::vector<InventorySlot> slots;
};

class AdvancedInventory : public KeyboardInventory {
 public:
  void Awake() override;
  void Start() override;
  void Update() override;
  bool Add(WeaponID* weapon) override;
  bool Remove(WeaponID* weapon) override;
  bool Replace(WeaponID* weapon) override;
  bool Replace(WeaponID* inventoryWeapon, WeaponID* someWeapon) override;
  bool AddGroup(const std::string& name, const std::vector<InventorySlot>& groupSlots);
  bool RemoveGroup(const std::string& name);
  // Also binds the slot's key, so the new slot answers to it.
  bool AddSlotInGroup(const std::string& name, const InventorySlot& slot);
  bool RemoveSlotFromGroup(const std::string& name, const std::string& key);
  bool IsFull(const std::string& group) const override;
  int SlotCount(const std::string& name) const;
  int GroupCount(const std::string&) const { return static_cast<int>(groups.size()); }

  template <class V>
  void Fields(V& v) {
    v("_FPCamera", _FPCamera);
    v("groups", groups);
    v("allowIdenticalWeapons", allowIdenticalWeapons);
    v("switchMode", switchMode);
    v("startWeaponKey", startWeaponKey);
  }

 protected:
  std::vector<InventorySlot*> AllSlots() override;
  InventorySlot* SlotFor(WeaponID* weapon) override;
  bool TriggersPutAway() const override { return true; }
  void WheelSelection(float wheel) override;

 private:
  InventoryGroup* Group(const std::string& name);
  const InventoryGroup* Group(const std::string& name) const;
  std::vector<InventoryGroup> groups;
};

}  // namespace Ferrox::Runtime

template <>
struct engine::EnumNames<Ferrox::Runtime::SwitchWeaponMode> {
  static constexpr std::string_view names[] = {"ByKey", "ByMouseWheel", "Both"};
};
