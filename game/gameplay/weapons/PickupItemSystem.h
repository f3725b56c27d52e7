#pragma once
// The player's side of pick-ups, owned by the first-person controller, which forwards its trigger
// contacts here. The HUD's prompt is reached through a hook the UI sets (the gameplay does not see
// the UI).
#include <functional>

#include "engine/scene/Ref.h"
#include "game/gameplay/player/IHealth.h"
#include "game/gameplay/weapons/IInventory.h"
#include "game/gameplay/weapons/PickableItem.h"

namespace engine {
class Collider;
}

namespace Ferrox::Runtime {

class IPickupItemSystem {
 public:
  virtual ~IPickupItemSystem() = default;
  virtual void Pickup(PickableItem* item) = 0;
};

class PickupItemSystem : public IPickupItemSystem {
 public:
  using Prompt = std::function<void(PickableItem::ItemType type, int amount)>;
  // The HUD's pick-up prompt; none: no prompt.
  static void SetPromptHook(Prompt hook) { promptHook() = std::move(hook); }

  void Initialize(IInventory* inventory, IHealth* health);
  void OnTriggerEnter(engine::Collider& other);
  void OnTriggerStay(engine::Collider& other);
  void OnTriggerExit(engine::Collider& other);
  void Pickup(PickableItem* item) override;

  IInventory* GetInventory() const { return inventory.get(); }
  void SetInventory(IInventory* value) { inventory = value; }
  IHealth* GetHealth() const { return health.get(); }
  void SetHealth(IHealth* value) { health = value; }
  PickableItem* InContact() const { return item.get(); }

 private:
  static Prompt& promptHook() {
    static Prompt hook;
    return hook;
  }
  engine::Ref<IInventory> inventory;
  engine::Ref<IHealth> health;
  engine::Ref<PickableItem> item;
};

}  // namespace Ferrox::Runtime
