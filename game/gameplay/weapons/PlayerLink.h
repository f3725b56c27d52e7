#pragma once
// What the weapons need of the first-person player, found by the tag "Player": its weapon holder,
// health, look camera and look rotation. Every call answers safely without a player.
#include "engine/base/Quaternion.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Ferrox::Runtime {

class IHealth;
class IInventory;

class PlayerLink {
 public:
  static engine::GameObject* Player();
  static IInventory* Inventory();
  static IHealth* Health();
  // True without a player or without a health component.
  static bool IsAlive();
  // The first-person camera's transform; null without a player camera.
  static engine::Transform* Camera();
  // Turns the player's look toward a rotation at its next look step.
  static void SetRotation(const engine::Quaternion& rotation);
  // The held weapon's reload state, which keeps the player from sprinting.
  static void SetReloading(bool reloading);
};

}  // namespace Ferrox::Runtime
