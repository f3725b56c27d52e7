/*
 * Runs a world by physics steps rather than frames, builds box colliders, and records the contact
 * messages an object gets. Steps repeats StepOnce, which runs frames while watching the world's
 * fixed-phase counter. Probe is added to an object as a behaviour; its overrides count each
 * message, keep the latest collision and log enters and exits, so a test can step the world and
 * then read the totals.
 */
#pragma once
// Helpers shared by the physics tests.
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ControllerColliderHit.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine::testing_physics {

// Runs frames until exactly one more physics step has run.
inline void StepOnce(World& world) {
  // A frame may run no physics step, so frames repeat until the counter changes. The limit of 10
  // keeps a world that never steps from hanging the test.
  int64_t before = world.FixedPhaseCount();
  for (int i = 0; i < 10 && world.FixedPhaseCount() == before; ++i) world.Frame();
}
inline void Steps(World& world, int n) {
  for (int i = 0; i < n; ++i) StepOnce(world);
}

inline BoxCollider* MakeBox(const char* name, const Vector3& position, const Vector3& size,
                            bool trigger = false) {
  GameObject* go = GameObject::Create(name);
  go->transform().SetPosition(position);
  auto* box = go->AddComponent<BoxCollider>();
  box->SetSize(size);
  box->SetIsTrigger(trigger);
  return box;
}

// Counts the contact messages its object receives.
class Probe : public Behaviour {
 public:
  int triggerEnter = 0, triggerStay = 0, triggerExit = 0;
  int collisionEnter = 0, collisionStay = 0, collisionExit = 0;
  // Trigger and collision entries share this list in order of arrival; stay messages are only
  // counted.
  std::vector<std::string> log;  // "enter:other"
  Collision lastCollision;
  std::vector<ControllerColliderHit> controllerHits;
  // Optional hooks that run last in their callback, after the count and log are updated, so a hook
  // already sees its own event recorded.
  std::function<void(Collider&)> onTriggerEnter;
  std::function<void(const Collision&)> onCollisionEnter;

  void OnTriggerEnter(Collider& other) override {
    ++triggerEnter;
    log.push_back("enter:" + other.Name());
    if (onTriggerEnter) onTriggerEnter(other);
  }
  void OnTriggerStay(Collider&) override { ++triggerStay; }
  void OnTriggerExit(Collider& other) override {
    ++triggerExit;
    log.push_back("exit:" + other.Name());
  }
  void OnCollisionEnter(const Collision& c) override {
    ++collisionEnter;
    lastCollision = c;
    log.push_back("hit:" + c.collider->Name());
    if (onCollisionEnter) onCollisionEnter(c);
  }
  void OnCollisionStay(const Collision& c) override {
    ++collisionStay;
    lastCollision = c;
  }
  void OnCollisionExit(const Collision& c) override {
    ++collisionExit;
    log.push_back("left:" + c.collider->Name());
  }
  void OnControllerColliderHit(const ControllerColliderHit& hit) override { controllerHits.push_back(hit); }
};

}  // namespace engine::testing_physics
