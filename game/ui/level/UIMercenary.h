#pragma once
// The squad member's portrait: alive with a health bar, or dead, hidden until a squad member's
// health is bound. Holds the health as a weak handle, so a despawned squad member is simply gone.
#include "engine/base/Event.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/tween/TweenComponent.h"
#include "engine/ui/Image.h"
#include "game/gameplay/player/IHealth.h"

class UIMercenary : public engine::Behaviour {
 public:
  void SetHealth(Ferrox::Runtime::IHealth* health);
  Ferrox::Runtime::IHealth* Health() const { return _health.get(); }

  void Start() override;
  void OnDestroy() override;

  engine::Ref<engine::GameObject> _avatar;
  engine::Ref<engine::GameObject> _avatarDeath;
  engine::Ref<engine::Image> _healthSlider;  // a horizontal fill
  engine::Ref<engine::TweenComponent> _damageAnim;

  template <class V>
  void Fields(V& v) {
    v("_avatar", _avatar);
    v("_avatarDeath", _avatarDeath);
    v("_healthSlider", _healthSlider);
    v("_damageAnim", _damageAnim);
  }

 private:
  void Redraw();
  void OnHealthChanged(Ferrox::Runtime::IHealth* health, int change);

  engine::Ref<Ferrox::Runtime::IHealth> _health;
  engine::Subscription subscription;
};
