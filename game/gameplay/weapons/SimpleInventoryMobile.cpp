/*
 * Maps weapon identities to the camera's child objects and changes the held one through timed
 * routines. Awake builds the map; the public calls check their arguments and start a routine,
 * which waits for the animator's times, toggles the objects and updates currentWeaponId. Completed
 * switches, replacements and drops clear their own handle before raising the change event, so that
 * a listener can start the next change at once. Objects are held by weak references across the
 * waits because they may be destroyed meanwhile.
 */
#include "game/gameplay/weapons/SimpleInventoryMobile.h"

#include <functional>

#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "game/gameplay/weapons/IWeaponAnimator.h"
#include "game/gameplay/weapons/WeaponShootingSystem.h"
#include "game/model/Weapon.h"
#include "game/model/WeaponIdentifier.h"

namespace Ferrox::Runtime {

namespace {

void SetLayerOfTree(engine::Transform& t, int layer) {
  t.gameObject().SetLayer(layer);
  for (int i = 0; i < t.ChildCount(); ++i) SetLayerOfTree(*t.GetChild(i), layer);
}

// A Weapon component with an ID wins over a WeaponIdentifier; the result can be null, and Awake
// then leaves the child out.
WeaponID* IdentityOf(const engine::GameObject& object) {
  if (auto* weapon = object.GetComponent<::Weapon>(); weapon && weapon->ID()) return weapon->ID();
  if (auto* identifier = object.GetComponent<WeaponIdentifier>()) return identifier->GetWeapon();
  return nullptr;
}

}  // namespace

// Must stay in step with IdEqual: identities that SameWeapon calls equal have to hash alike, or
// lookups through a different pointer to the same weapon would miss.
std::size_t SimpleInventoryMobile::IdHash::operator()(const WeaponID* id) const {
  return id ? std::hash<std::string>{}(id->GetID()) : 0;
}

engine::Transform& SimpleInventoryMobile::Camera() const {
  return _FPCamera ? *_FPCamera.get() : transform();
}

void SimpleInventoryMobile::Awake() {
  cacheIDToTransform.clear();
  engine::Transform& camera = Camera();
  for (int i = 0; i < camera.ChildCount(); ++i) {
    engine::Transform* child = camera.GetChild(i);
    if (!child->gameObject().CompareTag("Weapon")) continue;
    WeaponID* id = IdentityOf(child->gameObject());
    if (!id) continue;
    // Emplace would keep an existing equal key, so the old entry is erased first; of two children
    // with the same identity, the later one supplies both key and transform.
    cacheIDToTransform.erase(id);
    cacheIDToTransform.emplace(id, engine::Ref<engine::Transform>(child));
  }
  // The weapon camera draws one layer; model parts come in on the default one.
  for (auto& [id, object] : cacheIDToTransform) SetLayerOfTree(*object.get(), object->gameObject().Layer());
  // The flag lives on a run-long asset: a level that ended with a picked weapon in the hand must not
  // carry it into this one.
  for (auto& [id, object] : cacheIDToTransform) id->SetIsPicked(false);
}

std::vector<WeaponID*> SimpleInventoryMobile::Weapons() const {
  std::vector<WeaponID*> out;
  for (auto& [id, object] : cacheIDToTransform) out.push_back(id);
  return out;
}

bool SimpleInventoryMobile::IsBusy() const {
  return hideWeaponAnimation.IsRunning() || switchWeaponAnimation.IsRunning() ||
         dropWeaponAnimation.IsRunning();
}

// Gives null for an unknown weapon and also for a known one whose object has been destroyed.
engine::Transform* SimpleInventoryMobile::GetWeapon(WeaponID* weapon) const {
  if (!weapon) return nullptr;
  auto it = cacheIDToTransform.find(weapon);
  return it == cacheIDToTransform.end() ? nullptr : it->second.get();
}

// True means the switch has started, not finished: currentWeaponId still names the old weapon
// until its put-away time is over.
bool SimpleInventoryMobile::ActivateWeapon(WeaponID* weapon, bool notifyEvent) {
  if (!weapon || !cacheIDToTransform.contains(weapon) || IsBusy()) return false;
  switchWeaponAnimation = StartRoutine(SwitchWeapon(weapon, notifyEvent));
  return true;
}

bool SimpleInventoryMobile::Replace(WeaponID* weapon) {
  if (!weapon || !cacheIDToTransform.contains(weapon) || !currentWeaponId) return false;
  replaceWeaponAnimation = StartRoutine(ReplaceWeapon(weapon));
  return true;
}

// Success only says that both weapons are known. The replacement starts just when inventoryWeapon
// is the held one; otherwise nothing changes and the result is still true.
bool SimpleInventoryMobile::Replace(WeaponID* inventoryWeapon, WeaponID* someWeapon) {
  if (!inventoryWeapon || !someWeapon || !cacheIDToTransform.contains(inventoryWeapon) ||
      !cacheIDToTransform.contains(someWeapon))
    return false;
  if (SameWeapon(inventoryWeapon, currentWeaponId))
    replaceWeaponAnimation = StartRoutine(ReplaceWeapon(someWeapon));
  return true;
}

void SimpleInventoryMobile::HideWeapon(bool) {
  if (!currentWeaponId || IsBusy()) return;
  hideWeaponAnimation = StartRoutine(HideRoutine());
}

void SimpleInventoryMobile::Drop() {
  if (!currentWeaponId || IsBusy()) return;
  dropWeaponAnimation = StartRoutine(DropRoutine());
}

engine::Routine SimpleInventoryMobile::SwitchWeapon(WeaponID* target, bool notifyEvent) {
  if (WeaponID* active = currentWeaponId) {
    engine::Transform* object = GetWeapon(active);
    if (!object) co_return;
    engine::Ref<engine::GameObject> activeObject(&object->gameObject());
    if (auto* shooting = activeObject->GetComponent<WeaponShootingSystem>()) {
      shooting->StopZoom();
      shooting->SetSwitching(true);
    }
    if (auto* animator = activeObject->GetComponent<IWeaponAnimator>()) {
      animator->PutAway();
      co_await engine::Wait::Seconds(animator->GetPutAwayTime());
    }
    // The object may have been destroyed during the wait, so the reference is tested again.
    if (activeObject) activeObject->SetActive(false);
    // Only weapons that were not picked up are remembered. Switching from A to a picked B makes A
    // the last weapon; switching on from B to C clears B's flag and leaves A as the last one.
    if (active->IsPicked())
      active->SetIsPicked(false);
    else
      lastWeaponId = active;
    currentWeaponId = nullptr;
  }
  // Looked up only after the put-away wait, so a target destroyed in that time is noticed here. No
  // weapon counts as held from here until the take-out time is over.
  engine::Transform* object = GetWeapon(target);
  if (!object) co_return;
  engine::Ref<engine::GameObject> targetObject(&object->gameObject());
  targetObject->SetActive(true);
  if (auto* shooting = targetObject->GetComponent<WeaponShootingSystem>()) shooting->SetSwitching(true);
  if (auto* animator = targetObject->GetComponent<IWeaponAnimator>())
    co_await engine::Wait::Seconds(animator->GetTakeTime());
  if (!targetObject) co_return;
  if (auto* shooting = targetObject->GetComponent<WeaponShootingSystem>()) shooting->SetSwitching(false);
  // Set before the event is raised, so listeners that ask for the active weapon get the new one.
  currentWeaponId = target;
  // The routine counts as running until it returns; the event's listeners may switch again.
  switchWeaponAnimation.Reset();
  if (notifyEvent) onWeaponChanged();
}

// Places the copy in front of the camera and pushes it the same way: a camera at (0, 1, 0) facing
// (0, 0, 1) with distance 2 puts it at (0, 1, 2). A copy without a rigid body gets no push.
void SimpleInventoryMobile::SpawnDrop(const DropProperties& drop) {
  engine::GameObject* dropObject = drop.GetDropObject();
  if (!dropObject) return;
  engine::Transform& camera = Camera();
  engine::Vector3 position = camera.Position() + camera.Forward() * drop.GetDistance();
  engine::GameObject* copy =
      engine::Instantiate(*dropObject, position, engine::Quaternion::Euler(drop.GetRotation()));
  if (!copy) return;
  if (auto* body = copy->GetComponent<engine::Rigidbody>())
    body->AddForce(camera.Forward() * drop.GetForce(), engine::ForceMode::Impulse);
}

// Differs from a switch in that the old weapon is dropped as a spawned copy if it has drop
// properties, lastWeaponId stays untouched and the event is always raised on completion.
engine::Routine SimpleInventoryMobile::ReplaceWeapon(WeaponID* target) {
  if (WeaponID* active = currentWeaponId) {
    engine::Transform* object = GetWeapon(active);
    if (!object) co_return;
    engine::Ref<engine::GameObject> activeObject(&object->gameObject());
    DropProperties drop = active->GetDropProperties();
    if (auto* animator = activeObject->GetComponent<IWeaponAnimator>())
      co_await engine::Wait::Seconds(animator->GetPutAwayTime());
    if (drop != DropProperties::Empty) SpawnDrop(drop);
    if (activeObject) activeObject->SetActive(false);
    currentWeaponId = nullptr;
  }
  engine::Transform* object = GetWeapon(target);
  if (!object) co_return;
  engine::Ref<engine::GameObject> targetObject(&object->gameObject());
  targetObject->SetActive(true);
  if (auto* animator = targetObject->GetComponent<IWeaponAnimator>())
    co_await engine::Wait::Seconds(animator->GetTakeTime());
  currentWeaponId = target;
  replaceWeaponAnimation.Reset();
  onWeaponChanged();
}

// Only the object is deactivated: currentWeaponId goes on naming the hidden weapon and no change
// event is raised.
engine::Routine SimpleInventoryMobile::HideRoutine() {
  engine::Transform* object = GetWeapon(currentWeaponId);
  if (!object) co_return;
  engine::Ref<engine::GameObject> activeObject(&object->gameObject());
  if (auto* animator = activeObject->GetComponent<IWeaponAnimator>())
    co_await engine::Wait::Seconds(animator->GetPutAwayTime());
  if (activeObject) activeObject->SetActive(false);
}

engine::Routine SimpleInventoryMobile::DropRoutine() {
  WeaponID* active = currentWeaponId;
  engine::Transform* object = GetWeapon(active);
  if (!object) co_return;
  engine::Ref<engine::GameObject> activeObject(&object->gameObject());
  // Taken by value before the wait, so the drop uses the properties as they were when it began.
  DropProperties drop = active->GetDropProperties();
  if (auto* animator = activeObject->GetComponent<IWeaponAnimator>())
    co_await engine::Wait::Seconds(animator->GetPutAwayTime());
  if (activeObject) activeObject->SetActive(false);
  if (drop != DropProperties::Empty) SpawnDrop(drop);
  // The hand is emptied and the handle cleared before the event; with the handle still running,
  // IsBusy would make a listener's ActivateWeapon fail.
  currentWeaponId = nullptr;
  dropWeaponAnimation.Reset();
  onWeaponChanged();
}

}  // namespace Ferrox::Runtime
