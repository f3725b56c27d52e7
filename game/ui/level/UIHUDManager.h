#pragma once
// Makes a prompt for every item the player picks up, each its own (not reused or stacked).
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "game/ui/level/UIHUDPickItem.h"

class UIHUDManager : public engine::Behaviour {
 public:
  static UIHUDManager* Instance() { return _instance; }
  void Pickup(PickItemType itemType, int amount);

  void Awake() override;
  void OnDestroy() override;

  engine::Ref<engine::Transform> _pickableSlot;
  engine::Ref<engine::GameObject> _pickablePrefab;

  template <class V>
  void Fields(V& v) {
    v("_pickableSlot", _pickableSlot);
    v("_pickablePrefab", _pickablePrefab);
  }

 private:
  static inline UIHUDManager* _instance = nullptr;
};
