#pragma once
// A marked spot a soldier can crouch behind. Arenas place them next to low cover; one soldier
// holds a spot at a time.
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace SoldierAI {

class SoldierAgent;

class CoverPoint : public engine::Behaviour {
 public:
  bool IsFree(const SoldierAgent* asking) const;
  void Claim(SoldierAgent* agent);
  void Release(const SoldierAgent* agent);
  SoldierAgent* Occupant() const { return occupant.get(); }

  static const std::vector<CoverPoint*>& All();

  void OnEnable() override;
  void OnDisable() override;

  template <class V>
  void Fields(V&) {}

 private:
  engine::Ref<SoldierAgent> occupant;
};

// Anything that falls below this object's height dies, so a soldier lost out of the world still
// counts as a kill. Without one in the scene the height is kDefaultHeight.
class SoldierKillPlane : public engine::Behaviour {
 public:
  static constexpr float kDefaultHeight = -50;
  static float Height();
  void OnEnable() override;
  void OnDisable() override;
  template <class V>
  void Fields(V&) {}
};

}  // namespace SoldierAI
