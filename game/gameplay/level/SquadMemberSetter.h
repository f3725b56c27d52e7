#pragma once
// Hands a squad leader the list of its followers when the scene is built.
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "game/gameplay/ai/SoldierAgent.h"
#include "game/gameplay/ai/SoldierSquadLeader.h"

class SquadMemberSetter : public engine::Behaviour {
 public:
  void Awake() override;

  template <class V>
  void Fields(V& v) {
    v("captain", captain);
    v("squadMembers", squadMembers);
  }

 private:
  engine::Ref<SoldierAI::SoldierSquadLeader> captain;
  std::vector<engine::Ref<SoldierAI::SoldierAgent>> squadMembers;
};
