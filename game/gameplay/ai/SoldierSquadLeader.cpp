/*
 * Keeps both sides of the squad link in step: a change to the member list also calls SetLeader on
 * the agents concerned. References that no longer resolve are skipped on reading. Followed falls
 * back step by step, ending at the leader's own transform.
 */
#include "game/gameplay/ai/SoldierSquadLeader.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "game/gameplay/ai/SoldierAgent.h"

namespace SoldierAI {

void SoldierSquadLeader::SetMembers(const std::vector<SoldierAgent*>& list) {
  auto old = members;
  members.clear();
  for (auto* m : list)
    if (m) members.emplace_back(m);
  // Going from A, B to B, C clears the leader of A only; B and C are then set below.
  for (auto& m : old)
    if (auto* agent = m.get()) {
      bool kept = false;
      for (auto* n : list) kept |= n == agent;
      if (!kept) agent->SetLeader(nullptr);
    }
  for (auto& m : members)
    if (auto* agent = m.get()) agent->SetLeader(this);
}

void SoldierSquadLeader::AddMember(SoldierAgent* member) {
  if (!member) return;
  for (auto& m : members)
    if (m.get() == member) return;
  members.emplace_back(member);
  member->SetLeader(this);
}

std::vector<SoldierAgent*> SoldierSquadLeader::Members() const {
  std::vector<SoldierAgent*> out;
  for (auto& m : members)
    if (auto* agent = m.get()) out.push_back(agent);
  return out;
}

engine::Transform* SoldierSquadLeader::Followed() const {
  if (auto* t = _followed.get()) return t;
  if (gameObject().CompareTag("Player")) return &transform();
  // Looked up once: a scene walk per call would cost every member every frame.
  if (!player)
    if (auto* found = engine::GameObject::FindWithTag("Player")) player.Reset(&found->transform());
  if (auto* p = player.get()) return p;
  // With no player found, the leader itself is followed and the next call searches again.
  return &transform();
}

SoldierSquadLeader* SoldierSquadLeader::Find() { return engine::FindObjectOfType<SoldierSquadLeader>(); }

}  // namespace SoldierAI
