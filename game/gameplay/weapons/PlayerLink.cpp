/*
 * Gives other systems access to the player without holding a pointer to it. Each call searches by
 * tag again and caches nothing, so a replaced player is picked up at once, and callers must expect
 * null while there is none.
 */
#include "game/gameplay/weapons/PlayerLink.h"

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "game/gameplay/player/FPController.h"
#include "game/gameplay/player/IHealth.h"
#include "game/gameplay/weapons/IInventory.h"

namespace Ferrox::Runtime {

engine::GameObject* PlayerLink::Player() { return engine::GameObject::FindWithTag("Player"); }

IInventory* PlayerLink::Inventory() {
  auto* player = Player();
  return player ? player->GetComponentInChildren<IInventory>(true) : nullptr;
}

IHealth* PlayerLink::Health() {
  auto* player = Player();
  return player ? player->GetComponentInChildren<IHealth>(true) : nullptr;
}

bool PlayerLink::IsAlive() {
  auto* health = Health();
  // A missing player or health component counts as alive, unlike Health(), where callers see the
  // null and decide for themselves.
  return !health || health->IsAlive();
}

engine::Transform* PlayerLink::Camera() {
  auto* player = Player();
  if (!player) return nullptr;
  auto* camera = player->GetComponentInChildren<engine::Camera>();
  return camera ? &camera->transform() : nullptr;
}

void PlayerLink::SetRotation(const engine::Quaternion& rotation) {
  auto* player = Player();
  // The controller is looked up on the player object itself, and without one the call does
  // nothing.
  if (auto* controller = player ? player->GetComponent<FPController>() : nullptr)
    controller->SetRotation(rotation);
}

void PlayerLink::SetReloading(bool reloading) {
  auto* player = Player();
  if (auto* controller = player ? player->GetComponent<FPController>() : nullptr)
    controller->IsReloading(reloading);
}

}  // namespace Ferrox::Runtime
