#pragma once
// Keeps a soldier's left hand on its gun, except while the gun reloads (the reload moves the hand).
#include "engine/anim/Animator.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "game/gameplay/ai/SoldierAgent.h"

class EnemyIK : public engine::Behaviour {
 public:
  void Awake() override;
  void OnAnimatorIK(int layerIndex) override;

  template <class V>
  void Fields(V& v) {
    v("leftHandIk", leftHandIk);
    v("soldierAgent", soldierAgent);
    v("animator", animator);
  }

 private:
  engine::Ref<engine::Transform> leftHandIk;
  engine::Ref<SoldierAI::SoldierAgent> soldierAgent;
  engine::Ref<engine::Animator> animator;
};

// The same for the unarmed preview models of the menus: the hand always on its target.
class EnemyIKStore : public engine::Behaviour {
 public:
  void Awake() override;
  void OnAnimatorIK(int layerIndex) override;

  template <class V>
  void Fields(V& v) {
    v("leftHandIk", leftHandIk);
    v("animator", animator);
  }

 private:
  engine::Ref<engine::Transform> leftHandIk;
  engine::Ref<engine::Animator> animator;
};
