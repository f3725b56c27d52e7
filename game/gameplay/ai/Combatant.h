#pragma once
// A live fighter as the soldiers see it: its side, where to aim at it and how fast it moves. Every
// enabled combatant of the current world is in one registry, so perception never scans layers.
// The player gets one added on first sight of its "Player" tag.
#include <vector>

#include "engine/base/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "game/gameplay/ai/SoldierTypes.h"
#include "game/gameplay/player/IHealth.h"

namespace SoldierAI {

class Combatant : public engine::Behaviour {
 public:
  Faction GetFaction() const { return _faction; }
  void SetFaction(Faction value) { _faction = value; }
  bool IsHostileTo(Faction other) const { return other != _faction; }

  Ferrox::Runtime::IHealth* Health() const;
  bool IsAlive() const;
  engine::Vector3 ChestPoint() const;
  engine::Vector3 HeadPoint() const;
  void SetAimPoints(engine::Transform* chest, engine::Transform* head);
  // World velocity, m/s, measured from the last frames' moves.
  const engine::Vector3& Velocity() const { return velocity; }
  bool IsPlayer() const { return isPlayer; }

  // Enabled combatants of the current world, in the order they were enabled.
  static const std::vector<Combatant*>& All();
  // Adds a Friendly combatant to the object tagged "Player" when it has none. Throttled, so every
  // soldier may call it on every perception tick.
  static void EnsurePlayer();
  // The combatant on `t`'s root, or null.
  static Combatant* Of(const engine::Transform* t);

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  template <class V>
  void Fields(V& v) {
    v("_faction", _faction);
    v("_chest", _chest);
    v("_head", _head);
  }

 private:
  engine::Vector3 BodyPoint(float fraction) const;

  Faction _faction = Faction::Enemy;
  engine::Ref<engine::Transform> _chest;
  engine::Ref<engine::Transform> _head;

  mutable engine::Ref<Ferrox::Runtime::IHealth> health;
  mutable bool healthLooked = false;
  engine::Vector3 lastPosition;
  engine::Vector3 velocity;
  bool hasLast = false;
  bool isPlayer = false;
};

}  // namespace SoldierAI
