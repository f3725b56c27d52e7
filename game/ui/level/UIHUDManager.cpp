/*
 * Keeps the current manager reachable through a static pointer and turns each pickup into a new
 * prompt.
 */
#include "game/ui/level/UIHUDManager.h"

#include "engine/scene/Objects.h"

void UIHUDManager::Awake() { _instance = this; }

// Clears the pointer only if it is still this one, so a manager that woke later stays registered.
void UIHUDManager::OnDestroy() {
  if (_instance == this) _instance = nullptr;
}

void UIHUDManager::Pickup(PickItemType itemType, int amount) {
  engine::GameObject* prefab = _pickablePrefab.get();
  if (!prefab) return;
  engine::Transform* slot = _pickableSlot ? _pickableSlot.get() : &transform();
  engine::GameObject* prompt = engine::Instantiate(*prefab, slot, false);
  if (auto* item = prompt->GetComponent<UIHUDPickItem>())
    item->Set(itemType, amount);
  else
    engine::Destroy(prompt);
}
