#pragma once
// The rocket launcher's visible rockets: the loaded one hides on a shot, the one in the hand shows
// during a reload (animation events "ReloadStart", "ReloadFinish").
#include "engine/base/Event.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace Ferrox::Runtime {

class WeaponShootingSystem;

class RPGAnimationEvent : public engine::Behaviour {
 public:
  static void RegisterMessages(engine::MessageMap<RPGAnimationEvent>& m) {
    m.Add("ReloadStart", &RPGAnimationEvent::ReloadStart);
    m.Add("ReloadFinish", &RPGAnimationEvent::ReloadFinish);
  }
  void OnEnable() override;
  void OnDisable() override { shotSubscription.Reset(); }
  void Fire();
  void ReloadStart();
  void ReloadFinish();

  template <class V>
  void Fields(V& v) {
    v("bulletObjectReload", bulletObjectReload);
    v("bulletObjectNormal", bulletObjectNormal);
    v("weaponShootingSystem", weaponShootingSystem);
  }

 private:
  engine::Ref<engine::GameObject> bulletObjectReload;
  engine::Ref<engine::GameObject> bulletObjectNormal;
  engine::Ref<WeaponShootingSystem> weaponShootingSystem;
  engine::Subscription shotSubscription;
};

}  // namespace Ferrox::Runtime
