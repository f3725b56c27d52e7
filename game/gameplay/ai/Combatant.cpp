/*
 * Keeps a list of the enabled fighters and answers where each one is, where to aim at it, how fast
 * it moves and whether it lives. OnEnable and OnDisable maintain the list, Update measures
 * velocity from the change in position, and EnsurePlayer gives the tagged player an entry when
 * none is listed.
 */
#include "game/gameplay/ai/Combatant.h"

#include <algorithm>

#include "engine/physics/CharacterController.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

namespace SoldierAI {

using engine::Vector3;

namespace {
// Built on first use, so it is ready whatever the order of static initialisation. It holds plain
// pointers, which is why OnDisable must take each one out.
std::vector<Combatant*>& Registry() {
  static std::vector<Combatant*> all;
  return all;
}
}  // namespace

const std::vector<Combatant*>& Combatant::All() { return Registry(); }

void Combatant::OnEnable() {
  auto& all = Registry();
  if (std::find(all.begin(), all.end(), this) == all.end()) all.push_back(this);
  // Forgets the old position, so a move made while disabled does not show up as a burst of speed.
  hasLast = false;
  velocity = {};
  isPlayer = gameObject().CompareTag("Player");
}

void Combatant::OnDisable() { std::erase(Registry(), this); }

void Combatant::Update() {
  float dt = engine::Time::DeltaTime();
  Vector3 p = transform().Position();
  if (hasLast && dt > 1e-5f) {
    // Smoothed over about a fifth of a second: enough to lead a walking target, not a jitter.
    Vector3 raw = (p - lastPosition) / dt;
    // With dt 0.05 the factor is 0.25, so a jump from 0 to 4 m/s reads 1 m/s after one frame. From
    // 0.2 s up it is capped at 1 and takes the raw value.
    float k = std::min(1.0f, dt / 0.2f);
    velocity = velocity + (raw - velocity) * k;
  }
  lastPosition = p;
  hasLast = true;
}

Ferrox::Runtime::IHealth* Combatant::Health() const {
  // An empty reference is looked up again on each call, so a health component added later is still
  // found.
  if (!healthLooked || !health) {
    health.Reset(gameObject().GetComponent<Ferrox::Runtime::IHealth>());
    healthLooked = true;
  }
  return health.get();
}

bool Combatant::IsAlive() const {
  auto* h = Health();
  return h && h->IsAlive();
}

void Combatant::SetAimPoints(engine::Transform* chest, engine::Transform* head) {
  _chest.Reset(chest);
  _head.Reset(head);
}

Vector3 Combatant::BodyPoint(float fraction) const {
  const engine::Transform& t = transform();
  if (auto* cc = gameObject().GetComponent<engine::CharacterController>()) {
    // For a height of 1.8 centred at 0.9 the bottom is 0, and fraction 0.68 gives 1.224 in local
    // space.
    float bottom = cc->Center().y - cc->Height() * 0.5f;
    return t.TransformPoint({cc->Center().x, bottom + cc->Height() * fraction, cc->Center().z});
  }
  return t.Position() + Vector3::up * (1.8f * fraction);
}

Vector3 Combatant::ChestPoint() const {
  if (auto* c = _chest.get()) return c->Position();
  return BodyPoint(0.68f);
}

Vector3 Combatant::HeadPoint() const {
  if (auto* h = _head.get()) return h->Position();
  return BodyPoint(0.92f);
}

Combatant* Combatant::Of(const engine::Transform* t) {
  if (!t) return nullptr;
  // Starts from the root, so a hit on any child bone finds the fighter.
  auto& root = const_cast<engine::Transform*>(t)->Root();
  return root.gameObject().GetComponent<Combatant>();
}

void Combatant::EnsurePlayer() {
  static engine::World* lastWorld = nullptr;
  static float nextLook = 0;
  engine::World* world = engine::World::Current();
  float now = engine::Time::GameTime();
  // A new world restarts its clock, so a look-up time far ahead is stale.
  if (world == lastWorld && now < nextLook && now >= nextLook - 0.5f) return;
  lastWorld = world;
  nextLook = now + 0.5f;
  for (auto* c : Registry())
    if (c->isPlayer) return;
  auto* player = engine::GameObject::FindWithTag("Player");
  if (!player) return;
  auto* c = player->GetComponent<Combatant>();
  if (!c) c = player->AddComponent<Combatant>();
  c->_faction = Faction::Friendly;
  c->isPlayer = true;
}

}  // namespace SoldierAI
