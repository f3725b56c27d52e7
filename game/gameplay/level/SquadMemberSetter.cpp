/*
 * On Awake, passes the leader its followers in listed order, leaving out empty references; without
 * a captain it logs an error and stops.
 */
#include "game/gameplay/level/SquadMemberSetter.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"

void SquadMemberSetter::Awake() {
  SoldierAI::SoldierSquadLeader* leader = captain.get();
  if (!leader) {
    engine::Log::Error("SquadMemberSetter on '{}' has no captain", gameObject().Name());
    return;
  }
  std::vector<SoldierAI::SoldierAgent*> members;
  for (auto& member : squadMembers)
    if (member) members.push_back(member.get());
  leader->SetMembers(members);
}
