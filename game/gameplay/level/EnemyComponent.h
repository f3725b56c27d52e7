#pragma once
// On a soldier template: hides parts of the soldier when it dies and may drop a pick-up.
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Random.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/gameplay/ai/SoldierAgent.h"
#include "game/gameplay/level/EnemyDropItem.h"

class EnemyComponent : public engine::Behaviour {
 public:
  void OnEnable() override;
  void OnDisable() override;

  // The row a draw of w in [0, sum of weights) picks; rows without a template count for nothing.
  // Null when no row has weight.
  static const EnemyDropItem* PickRow(const std::vector<EnemyDropItem>& rows, int w);
  static int WeightSum(const std::vector<EnemyDropItem>& rows);
  // The drop of one death: the template to create, or null.
  engine::GameObject* DrawDrop();
  void SetSeed(int seed) { random.Reseed(seed); }

  template <class V>
  void Fields(V& v) {
    v("soldierAgent", soldierAgent);
    v("disableOnDeath", disableOnDeath);
    v("dropRate", dropRate);
    v("dropItems", dropItems);
    v("dropForce", dropForce);
    v("dropOffset", dropOffset);
  }

 private:
  void OnAIDeath();

  engine::Ref<SoldierAI::SoldierAgent> soldierAgent;
  std::vector<engine::Ref<engine::GameObject>> disableOnDeath;
  float dropRate = 50;  // percent
  std::vector<EnemyDropItem> dropItems;
  float dropForce = 10;  // impulse, N·s
  engine::Vector3 dropOffset{0, 2, 0};
  engine::Subscription deathSubscription;
  engine::Random random{engine::Random::Range(0, 1 << 30)};
};
