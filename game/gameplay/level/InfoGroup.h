#pragma once
// Hides its own object when the given soldier dies (a name tag, a marker).
#include "engine/base/Event.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "game/gameplay/ai/SoldierHealth.h"

class InfoGroup : public engine::Behaviour {
 public:
  void Start() override;
  void OnDestroy() override { deathSubscription.Reset(); }

  template <class V>
  void Fields(V& v) {
    v("health", health);
  }

 private:
  engine::Ref<SoldierAI::SoldierHealth> health;
  engine::Subscription deathSubscription;
};
