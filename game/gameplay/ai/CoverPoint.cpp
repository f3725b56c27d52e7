/*
 * Tracks the enabled cover points and kill planes in two lists that OnEnable fills and OnDisable
 * empties. Soldiers ask IsFree before Claim, since Claim overwrites the occupant without a check.
 */
#include "game/gameplay/ai/CoverPoint.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "game/gameplay/ai/SoldierAgent.h"

namespace SoldierAI {

namespace {
std::vector<CoverPoint*>& Points() {
  static std::vector<CoverPoint*> all;
  return all;
}
std::vector<SoldierKillPlane*>& Planes() {
  static std::vector<SoldierKillPlane*> all;
  return all;
}
}  // namespace

const std::vector<CoverPoint*>& CoverPoint::All() { return Points(); }

void CoverPoint::OnEnable() {
  if (std::find(Points().begin(), Points().end(), this) == Points().end()) Points().push_back(this);
}

void CoverPoint::OnDisable() {
  std::erase(Points(), this);
  occupant.Reset();
}

bool CoverPoint::IsFree(const SoldierAgent* asking) const {
  auto* who = occupant.get();
  // A dead occupant does not block the spot, even if it never released it.
  return !who || who == asking || who->IsDead();
}

void CoverPoint::Claim(SoldierAgent* agent) { occupant.Reset(agent); }

void CoverPoint::Release(const SoldierAgent* agent) {
  // Only the holder can release, so a late call from a former occupant leaves the new one in
  // place.
  if (occupant.get() == agent) occupant.Reset();
}

float SoldierKillPlane::Height() {
  float height = kDefaultHeight;
  bool any = false;
  for (auto* p : Planes()) {
    float y = p->transform().Position().y;
    // The highest plane wins: -30 and -10 give -10. The first one replaces the default outright,
    // so a lone plane at -60 gives -60.
    height = any ? std::max(height, y) : y;
    any = true;
  }
  return height;
}

void SoldierKillPlane::OnEnable() {
  if (std::find(Planes().begin(), Planes().end(), this) == Planes().end()) Planes().push_back(this);
}

void SoldierKillPlane::OnDisable() { std::erase(Planes(), this); }

}  // namespace SoldierAI
