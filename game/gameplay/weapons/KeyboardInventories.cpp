/*
 * Runs the weapon slots and the timed changes between weapons. Update turns keys and the wheel
 * into ActivateWeapon or Drop, which start a coroutine unless IsBusy; the coroutine waits out the
 * animator's times and toggles the weapon objects. currentWeaponKey is the shared state: the
 * active weapon is whatever sits in the slot with that key, and an empty key means no weapon in
 * hand. The two holders differ in how they store and search slots. BuildWeapons must run first, in
 * Awake, because a weapon can be shown only if its id is in the cache.
 */
#include "game/gameplay/weapons/KeyboardInventories.h"

#include <algorithm>
#include <functional>

#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "game/gameplay/weapons/IWeaponAnimator.h"
#include "game/gameplay/weapons/WeaponInput.h"
#include "game/model/Weapon.h"
#include "game/model/WeaponIdentifier.h"

namespace Ferrox::Runtime {

const InventorySlot InventorySlot::Empty;
// Default-built, so its name is "----" rather than blank, and it has no slots.
const InventoryGroup InventoryGroup::Empty;

// Hashes the weapon's id rather than its pointer, so two identities with the same id hash alike;
// an empty slot adds 0.
std::size_t InventorySlot::GetHashCode() const {
  return std::hash<std::string>{}(key)*31 + (weapon ? std::hash<std::string>{}(weapon->GetID()) : 0);
}

namespace {

// A WeaponIdentifier with a weapon set wins; otherwise the id comes from the Weapon component.
// Null means the object has no identity and BuildWeapons leaves it out.
WeaponID* IdentityOf(const engine::GameObject& object) {
  if (auto* identifier = object.GetComponent<WeaponIdentifier>(); identifier && identifier->GetWeapon())
    return identifier->GetWeapon();
  if (auto* weapon = object.GetComponent<::Weapon>()) return weapon->ID();
  return nullptr;
}

// A blank key or a name ParseKeyCode does not know reads as not pressed, so slots without a usable
// key are reachable by wheel or code only.
bool KeyDown(const std::string& key) {
  if (key.empty()) return false;
  auto code = engine::ParseKeyCode(key);
  return code && engine::Input::GetKeyDown(*code);
}

}  // namespace

// --- shared -----------------------------------------------------------------------------------

void KeyboardInventory::BuildWeapons() {
  cacheIDToTransform.clear();
  engine::Transform& camera = Camera();
  // Only direct children of the camera are looked at. If two share an id, the later child takes
  // the entry.
  for (int i = 0; i < camera.ChildCount(); ++i) {
    engine::Transform* child = camera.GetChild(i);
    if (!child->gameObject().CompareTag("Weapon")) continue;
    if (WeaponID* id = IdentityOf(child->gameObject())) cacheIDToTransform[id->GetID()] = child;
  }
}

// Reuses the virtual non-const overload, so a holder implements the walk once. The pointers lead
// into the slot vectors: adding or removing slots makes them invalid, so don't keep them.
std::vector<const InventorySlot*> KeyboardInventory::AllSlots() const {
  std::vector<const InventorySlot*> out;
  for (auto* s : const_cast<KeyboardInventory*>(this)->AllSlots()) out.push_back(s);
  return out;
}

InventorySlot* KeyboardInventory::SlotOfKey(const std::string& key) {
  // Without this test, an empty currentWeaponKey (nothing in hand) would match a slot that has no
  // key.
  if (key.empty()) return nullptr;
  for (auto* s : AllSlots())
    if (s->GetKey() == key) return s;
  return nullptr;
}

bool KeyboardInventory::Holds(WeaponID* weapon) const {
  // A null weapon is never held, so an empty slot cannot match it.
  if (!weapon) return false;
  for (auto* s : AllSlots())
    if (SameWeapon(s->GetWeapon(), weapon)) return true;
  return false;
}

// Looked up afresh from the key, so putting another weapon in the active slot changes the answer
// at once. Null while SwitchRoutine is between weapons, since it clears the key.
WeaponID* KeyboardInventory::GetActiveWeaponID() const {
  for (auto* s : AllSlots())
    if (!currentWeaponKey.empty() && s->GetKey() == currentWeaponKey) return s->GetWeapon();
  return nullptr;
}

// Needs both a slot holding the weapon and a cached object: a weapon still under the camera but no
// longer in a slot gives null.
engine::Transform* KeyboardInventory::GetWeapon(WeaponID* weapon) const {
  if (!weapon || !Holds(weapon)) return nullptr;
  auto it = cacheIDToTransform.find(weapon->GetID());
  return it == cacheIDToTransform.end() ? nullptr : it->second.get();
}

int KeyboardInventory::WeaponCount() const {
  int n = 0;
  // Each filled slot adds 1, so the same weapon in two slots counts twice.
  for (auto* s : AllSlots()) n += s->GetWeapon() != nullptr;
  return n;
}

// Hide, switch and drop exclude one another through this test; a request made meanwhile is
// refused, not queued.
bool KeyboardInventory::IsBusy() const {
  return hideWeaponAnimation.IsRunning() || switchWeaponAnimation.IsRunning() ||
         dropWeaponAnimation.IsRunning();
}

bool KeyboardInventory::ActivateWeapon(WeaponID* weapon, bool) {
  if (!Holds(weapon) || IsBusy()) return false;
  switchWeaponAnimation = StartRoutine(SwitchRoutine(weapon));
  return true;
}

// Passes on the slot's weapon, not the key: the key that becomes current is the one SlotFor finds
// when the switch ends.
bool KeyboardInventory::ActivateWeapon(const std::string& key) {
  InventorySlot* slot = SlotOfKey(key);
  if (!slot || IsBusy()) return false;
  if (!slot->GetWeapon()) return false;
  switchWeaponAnimation = StartRoutine(SwitchRoutine(slot->GetWeapon()));
  return true;
}

void KeyboardInventory::HideWeapon(bool) {
  if (currentWeaponKey.empty() || IsBusy()) return;
  hideWeaponAnimation = StartRoutine(HideRoutine());
}

void KeyboardInventory::Drop() {
  if (currentWeaponKey.empty() || IsBusy()) return;
  dropWeaponAnimation = StartRoutine(DropRoutine());
}

void KeyboardInventory::StartReplace(WeaponID* target) {
  replaceWeaponAnimation = StartRoutine(ReplaceRoutine(target));
}

void KeyboardInventory::Update() {
  // Keys go first: when one starts a switch, the wheel is skipped in the same frame.
  if (switchMode != SwitchWeaponMode::ByMouseWheel) KeySelection();
  if (switchMode != SwitchWeaponMode::ByKey) {
    float wheel = WeaponInput::AxisRaw(WeaponInput::MouseWheel);
    // A running drop is not tested here, but ActivateWeapon refuses during one through IsBusy.
    if (wheel != 0 && !switchWeaponAnimation.IsRunning() && !hideWeaponAnimation.IsRunning())
      WheelSelection(wheel);
  }
  // Comes last, so a switch begun above in this frame makes Drop refuse.
  if (WeaponInput::Pressed(WeaponInput::Drop)) Drop();
}

void KeyboardInventory::KeySelection() {
  if (!engine::Input::AnyKeyDown() || switchWeaponAnimation.IsRunning() || hideWeaponAnimation.IsRunning())
    return;
  // Pressing the key of the weapon already in hand must not put it away and take it out again.
  if (KeyDown(currentWeaponKey)) return;
  for (auto* slot : AllSlots()) {
    if (!KeyDown(slot->GetKey())) continue;
    // The key of an empty slot ends the search, leaving the current weapon in hand.
    if (!slot->GetWeapon()) return;
    ActivateWeapon(slot->GetKey());
  }
}

// Puts the old weapon away, then takes the new one out. With a put-away time of 0.5 s and a take
// time of 0.7 s, the key is set and the event raised after about 1.2 s; an object without an
// animator adds no wait.
engine::Routine KeyboardInventory::SwitchRoutine(WeaponID* target) {
  if (!currentWeaponKey.empty()) {
    engine::Transform* object = GetWeapon(GetActiveWeaponID());
    if (!object) co_return;
    engine::Ref<engine::GameObject> active(&object->gameObject());
    if (auto* animator = active->GetComponent<IWeaponAnimator>()) {
      if (TriggersPutAway()) animator->PutAway();
      co_await engine::Wait::Seconds(animator->GetPutAwayTime());
    }
    // Tested again because the object may have been destroyed during the wait.
    if (active) active->SetActive(false);
    // From here until the take time has passed no weapon is active, so Drop and HideWeapon do
    // nothing.
    currentWeaponKey.clear();
  }
  // Looked up only after the wait: if the target left its slot meanwhile, the switch ends here
  // with the hand empty.
  engine::Transform* object = GetWeapon(target);
  if (!object) co_return;
  engine::Ref<engine::GameObject> next(&object->gameObject());
  next->SetActive(true);
  if (auto* animator = next->GetComponent<IWeaponAnimator>())
    co_await engine::Wait::Seconds(animator->GetTakeTime());
  if (InventorySlot* slot = SlotFor(target)) currentWeaponKey = slot->GetKey();
  // The handle is released before the event, so that a listener can start another change without
  // IsBusy counting this one.
  switchWeaponAnimation.Reset();
  onWeaponChanged();
}

// Throws a copy of the drop object out in front of the camera. With the camera at (0, 1.5, 0)
// looking along (0, 0, 1) and a distance of 2, it appears at (0, 1.5, 2). The rotation is used as
// given, not turned with the camera; a copy without a Rigidbody gets no push.
void KeyboardInventory::SpawnDrop(const DropProperties& drop) {
  engine::GameObject* dropObject = drop.GetDropObject();
  if (!dropObject) return;
  engine::Transform& camera = Camera();
  engine::GameObject* copy =
      engine::Instantiate(*dropObject, camera.Position() + camera.Forward() * drop.GetDistance(),
                          engine::Quaternion::Euler(drop.GetRotation()));
  if (auto* body = copy ? copy->GetComponent<engine::Rigidbody>() : nullptr)
    body->AddForce(camera.Forward() * drop.GetForce(), engine::ForceMode::Impulse);
}

engine::Routine KeyboardInventory::ReplaceRoutine(WeaponID* target) {
  if (WeaponID* active = GetActiveWeaponID()) {
    engine::Transform* object = GetWeapon(active);
    if (!object) co_return;
    engine::Ref<engine::GameObject> current(&object->gameObject());
    // Copied before the wait, so the throw uses the values from the moment the replacement began.
    DropProperties drop = active->GetDropProperties();
    if (auto* animator = current->GetComponent<IWeaponAnimator>())
      co_await engine::Wait::Seconds(animator->GetPutAwayTime());
    // A weapon with empty drop properties is just hidden, and nothing is spawned.
    if (drop != DropProperties::Empty) SpawnDrop(drop);
    if (current) current->SetActive(false);
  }
  engine::Transform* object = GetWeapon(target);
  if (!object) co_return;
  engine::Ref<engine::GameObject> next(&object->gameObject());
  next->SetActive(true);
  if (auto* animator = next->GetComponent<IWeaponAnimator>())
    co_await engine::Wait::Seconds(animator->GetTakeTime());
  if (InventorySlot* slot = SlotFor(target)) currentWeaponKey = slot->GetKey();
}

// Leaves currentWeaponKey alone, so GetActiveWeaponID still names the hidden weapon.
engine::Routine KeyboardInventory::HideRoutine() {
  engine::Transform* object = GetWeapon(GetActiveWeaponID());
  if (!object) co_return;
  engine::Ref<engine::GameObject> active(&object->gameObject());
  if (auto* animator = active->GetComponent<IWeaponAnimator>())
    co_await engine::Wait::Seconds(animator->GetPutAwayTime());
  if (active) active->SetActive(false);
}

// The weapon stays in its slot until the put-away time has passed. Its object under the camera is
// only deactivated and stays in the cache, so the weapon can be added and taken out again later.
engine::Routine KeyboardInventory::DropRoutine() {
  WeaponID* dropped = GetActiveWeaponID();
  engine::Transform* object = GetWeapon(dropped);
  if (!object) co_return;
  engine::Ref<engine::GameObject> active(&object->gameObject());
  DropProperties drop = dropped->GetDropProperties();
  if (auto* animator = active->GetComponent<IWeaponAnimator>()) {
    if (TriggersPutAway()) animator->PutAway();
    co_await engine::Wait::Seconds(animator->GetPutAwayTime());
  }
  if (active) active->SetActive(false);
  SpawnDrop(drop);
  // The slot must be emptied before the key is cleared, since the key is what finds it.
  if (InventorySlot* slot = SlotOfKey(currentWeaponKey)) slot->SetWeapon(nullptr);
  currentWeaponKey.clear();
}

// --- SimpleInventory --------------------------------------------------------------------------

void SimpleInventory::Awake() { BuildWeapons(); }

std::vector<InventorySlot*> SimpleInventory::AllSlots() {
  std::vector<InventorySlot*> out;
  for (auto& s : slots) out.push_back(&s);
  return out;
}

// Takes the last match: with the same weapon in the first and third slots, a switch to it ends on
// the third slot's key.
InventorySlot* SimpleInventory::SlotFor(WeaponID* weapon) {
  InventorySlot* last = nullptr;
  for (auto& s : slots)
    if (SameWeapon(s.GetWeapon(), weapon)) last = &s;
  return last;
}

// Fills the first empty slot. With none left, the last slot is overwritten: given three full
// slots, a fourth weapon takes the place of the third, which is not thrown as a drop.
bool SimpleInventory::Add(WeaponID* weapon) {
  if (!weapon || (allowIdenticalWeapons && Holds(weapon)) || slots.empty()) return false;
  for (auto& s : slots)
    if (!s.GetWeapon()) {
      s.SetWeapon(weapon);
      return true;
    }
  slots.back().SetWeapon(weapon);
  return true;
}

// Empties the first slot with this weapon; the slot and its key stay for a later one.
bool SimpleInventory::Remove(WeaponID* weapon) {
  for (auto& s : slots)
    if (weapon && SameWeapon(s.GetWeapon(), weapon)) {
      s.SetWeapon(nullptr);
      return true;
    }
  return false;
}

bool SimpleInventory::Remove(const std::string& key) {
  InventorySlot* slot = SlotOfKey(key);
  if (!slot) return false;
  slot->SetWeapon(nullptr);
  return true;
}

// The weapon must already be in some slot, and a current slot must exist to receive it.
bool SimpleInventory::Replace(WeaponID* weapon) {
  InventorySlot* active = SlotOfKey(currentWeaponKey);
  if (!weapon || !Holds(weapon) || !active) return false;
  // Started before the slot is overwritten, because ReplaceRoutine finds the outgoing weapon
  // through that slot.
  StartReplace(weapon);
  active->SetWeapon(weapon);
  return true;
}

bool SimpleInventory::Replace(WeaponID* inventoryWeapon, WeaponID* someWeapon) {
  if (!Holds(inventoryWeapon) || !Holds(someWeapon)) return false;
  // Only a change to the weapon in hand is animated; for another one just the slot's content
  // changes.
  if (SameWeapon(inventoryWeapon, GetActiveWeaponID())) StartReplace(someWeapon);
  if (InventorySlot* slot = SlotFor(inventoryWeapon)) slot->SetWeapon(someWeapon);
  return true;
}

// Keeps keys unique, as SlotOfKey returns the first match only. A null weapon makes an empty slot.
// Growing the vector invalidates slot pointers taken earlier.
bool SimpleInventory::AddSlot(const std::string& key, WeaponID* weapon) {
  if (key.empty() || SlotOfKey(key) || (allowIdenticalWeapons && Holds(weapon))) return false;
  slots.emplace_back(key, weapon);
  return true;
}

bool SimpleInventory::RemoveSlot(const std::string& key) {
  auto it = std::find_if(slots.begin(), slots.end(), [&](auto& s) { return s.GetKey() == key; });
  if (it == slots.end()) return false;
  slots.erase(it);
  if (slots.empty()) HideWeapon(true);
  return true;
}

// True with no slots at all, where Add refuses too. With slots, Add still succeeds when this is
// true, by overwriting the last one.
bool SimpleInventory::IsFull() const {
  for (auto& s : slots)
    if (!s.GetWeapon()) return false;
  return true;
}

// Steps through the slots, wrapping at both ends and skipping empty ones. With 3 slots, up from
// index 2 gives 0, and down from 0 gives ((0 - 1) % 3 + 3) % 3 = 2.
void SimpleInventory::WheelSelection(float wheel) {
  int n = static_cast<int>(slots.size());
  if (n == 0) return;
  int start = -1;
  for (int i = 0; i < n; ++i)
    if (!currentWeaponKey.empty() && slots[static_cast<std::size_t>(i)].GetKey() == currentWeaponKey)
      start = i;
  int step = wheel > 0 ? 1 : -1;
  // With no current slot, the walk begins just outside the list, so the first step lands on index
  // 0 going up or n - 1 going down.
  int i = start < 0 ? (step > 0 ? -1 : n) : start;
  for (int visited = 0; visited < n; ++visited) {
    i = ((i + step) % n + n) % n;
    if (!slots[static_cast<std::size_t>(i)].GetWeapon()) continue;
    // Back at the start means that no other slot holds a weapon, so nothing changes.
    if (i != start) ActivateWeapon(slots[static_cast<std::size_t>(i)].GetKey());
    return;
  }
}

// --- AdvancedInventory ------------------------------------------------------------------------

void AdvancedInventory::Awake() { BuildWeapons(); }

// Waits for Start because the switch needs the cache that Awake builds.
void AdvancedInventory::Start() {
  if (!startWeaponKey.empty()) ActivateWeapon(startWeaponKey);
}

void AdvancedInventory::Update() {
  // WheelSelection reads groups.front(), which needs at least one group.
  if (!groups.empty()) KeyboardInventory::Update();
}

std::vector<InventorySlot*> AdvancedInventory::AllSlots() {
  std::vector<InventorySlot*> out;
  for (auto& g : groups)
    for (auto& s : g.GetInventorySlots()) out.push_back(&s);
  return out;
}

// A blank name matches nothing, and the first group with the name wins.
InventoryGroup* AdvancedInventory::Group(const std::string& name) {
  for (auto& g : groups)
    if (!name.empty() && g.GetName() == name) return &g;
  return nullptr;
}

const InventoryGroup* AdvancedInventory::Group(const std::string& name) const {
  return const_cast<AdvancedInventory*>(this)->Group(name);
}

// Searches only the group named by the weapon's identity. A weapon placed in a different group
// through AddSlotInGroup is not found here, although Holds sees it.
InventorySlot* AdvancedInventory::SlotFor(WeaponID* weapon) {
  InventoryGroup* group = weapon ? Group(weapon->GetGroup()) : nullptr;
  if (!group) return nullptr;
  for (auto& s : group->GetInventorySlots())
    if (SameWeapon(s.GetWeapon(), weapon)) return &s;
  return nullptr;
}

// Like SimpleInventory::Add but confined to the weapon's own group: a full group loses the weapon
// in its last slot even if other groups have room.
bool AdvancedInventory::Add(WeaponID* weapon) {
  InventoryGroup* group = weapon ? Group(weapon->GetGroup()) : nullptr;
  if (!group || (allowIdenticalWeapons && Holds(weapon)) || group->GetInventorySlots().empty()) return false;
  for (auto& s : group->GetInventorySlots())
    if (!s.GetWeapon()) {
      s.SetWeapon(weapon);
      return true;
    }
  group->GetInventorySlots().back().SetWeapon(weapon);
  return true;
}

bool AdvancedInventory::Remove(WeaponID* weapon) {
  InventorySlot* slot = SlotFor(weapon);
  if (!slot) return false;
  slot->SetWeapon(nullptr);
  return true;
}

// The new weapon need not be held yet, but it must share the active weapon's group, so the slot
// keeps a weapon SlotFor can find.
bool AdvancedInventory::Replace(WeaponID* weapon) {
  WeaponID* active = GetActiveWeaponID();
  if (!weapon || !active || !Group(weapon->GetGroup()) || weapon->GetGroup() != active->GetGroup())
    return false;
  // Found before the routine starts, so a change of currentWeaponKey cannot redirect the write
  // below.
  InventorySlot* slot = SlotOfKey(currentWeaponKey);
  StartReplace(weapon);
  if (slot) slot->SetWeapon(weapon);
  return true;
}

bool AdvancedInventory::Replace(WeaponID* inventoryWeapon, WeaponID* someWeapon) {
  if (!Holds(inventoryWeapon) || !Holds(someWeapon) || inventoryWeapon->GetGroup() != someWeapon->GetGroup())
    return false;
  if (SameWeapon(inventoryWeapon, GetActiveWeaponID())) StartReplace(someWeapon);
  if (InventorySlot* slot = SlotFor(inventoryWeapon)) slot->SetWeapon(someWeapon);
  ActivateWeapon(someWeapon);
  return true;
}

bool AdvancedInventory::AddGroup(const std::string& name, const std::vector<InventorySlot>& groupSlots) {
  if (name.empty()) return false;
  groups.emplace_back(name, groupSlots);
  return true;
}

bool AdvancedInventory::RemoveGroup(const std::string& name) {
  if (name.empty()) return false;
  auto it = std::find_if(groups.begin(), groups.end(), [&](auto& g) { return g.GetName() == name; });
  if (it == groups.end()) return false;
  for (auto& s : it->GetInventorySlots())
    if (s.GetKey() == currentWeaponKey) {
      HideWeapon(true);
      currentWeaponKey.clear();
    }
  groups.erase(it);
  return true;
}

// The key needs no separate registration, since SlotOfKey and KeySelection walk the groups anew
// each time.
bool AdvancedInventory::AddSlotInGroup(const std::string& name, const InventorySlot& slot) {
  InventoryGroup* group = Group(name);
  if (!group) return false;
  group->GetInventorySlots().push_back(slot);
  return true;
}

bool AdvancedInventory::RemoveSlotFromGroup(const std::string& name, const std::string& key) {
  InventoryGroup* group = Group(name);
  if (!group) return false;
  auto& list = group->GetInventorySlots();
  auto it = std::find_if(list.begin(), list.end(), [&](auto& s) { return s.GetKey() == key; });
  if (it == list.end()) return false;
  if (key == currentWeaponKey) HideWeapon(true);
  list.erase(it);
  return true;
}

// An unknown group or one without slots counts as full, matching the cases where Add refuses.
bool AdvancedInventory::IsFull(const std::string& name) const {
  const InventoryGroup* group = Group(name);
  if (!group || group->GetInventorySlots().empty()) return true;
  for (auto& s : group->GetInventorySlots())
    if (!s.GetWeapon()) return false;
  return true;
}

int AdvancedInventory::SlotCount(const std::string& name) const {
  const InventoryGroup* group = Group(name);
  return group ? group->GetInventorySlotsLength() : 0;
}

// Moves one slot within the group; past its end, moves to the neighbouring group, or wraps if
// there is only one.
void AdvancedInventory::WheelSelection(float wheel) {
  auto firstHeld = [](InventoryGroup& g) -> InventorySlot* {
    for (auto& s : g.GetInventorySlots())
      if (s.GetWeapon()) return &s;
    return nullptr;
  };
  WeaponID* active = GetActiveWeaponID();
  int gi = -1, si = -1;
  for (int g = 0; g < static_cast<int>(groups.size()); ++g) {
    auto& list = groups[static_cast<std::size_t>(g)].GetInventorySlots();
    for (int s = 0; s < static_cast<int>(list.size()); ++s)
      if (!currentWeaponKey.empty() && list[static_cast<std::size_t>(s)].GetKey() == currentWeaponKey)
        gi = g, si = s;
  }
  // With nothing in hand, or an emptied current slot, the wheel takes the first weapon of the
  // first group.
  if (!active || gi < 0) {
    if (InventorySlot* s = firstHeld(groups.front())) ActivateWeapon(s->GetKey());
    return;
  }
  auto& list = groups[static_cast<std::size_t>(gi)].GetInventorySlots();
  // Up goes back through the group, down forward.
  int next = si + (wheel > 0 ? -1 : 1);
  int n = static_cast<int>(groups.size());
  if (next >= 0 && next < static_cast<int>(list.size())) {
    const std::string& key = list[static_cast<std::size_t>(next)].GetKey();
    // An empty neighbour is not skipped: this notch of the wheel does nothing.
    if (key != currentWeaponKey && list[static_cast<std::size_t>(next)].GetWeapon()) ActivateWeapon(key);
    return;
  }
  if (n == 1) {
    // With 3 slots, next = -1 becomes 2 and next = 3 becomes 0. The size cannot be 0, because the
    // current slot was found in this list.
    next = (next + static_cast<int>(list.size())) % static_cast<int>(list.size());
    const std::string& key = list[static_cast<std::size_t>(next)].GetKey();
    if (key != currentWeaponKey) ActivateWeapon(key);
    return;
  }
  // With 2 groups, going up from group 0 gives ((0 - 1) % 2 + 2) % 2 = 1. The first held weapon
  // there is taken in both directions; a group without weapons leaves the current one in hand.
  int target = ((gi + (next < 0 ? -1 : 1)) % n + n) % n;
  if (InventorySlot* s = firstHeld(groups[static_cast<std::size_t>(target)])) ActivateWeapon(s->GetKey());
}

}  // namespace Ferrox::Runtime
