#pragma once
// The one the squad follows (the player). Members are handed over as a list; each member follows
// the leader's transform, or the object tagged "Player" when the leader sits elsewhere.
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace SoldierAI {

class SoldierAgent;

class SoldierSquadLeader : public engine::Behaviour {
 public:
  // Replaces the member list; members no longer in it stop following this leader.
  void SetMembers(const std::vector<SoldierAgent*>& members);
  void AddMember(SoldierAgent* member);
  std::vector<SoldierAgent*> Members() const;
  // Whom the members keep beside.
  engine::Transform* Followed() const;

  static SoldierSquadLeader* Find();

  template <class V>
  void Fields(V& v) {
    v("_followed", _followed);
  }

 private:
  engine::Ref<engine::Transform> _followed;  // default: this object if it is the player, else the player
  std::vector<engine::Ref<SoldierAgent>> members;
  mutable engine::Ref<engine::Transform> player;
};

}  // namespace SoldierAI
