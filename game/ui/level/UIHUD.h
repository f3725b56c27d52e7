#pragma once
// The in-level HUD's root: kills, the countdown, the headshot banner, the player's health and the
// active weapon. It redraws when the level controller, the player's health or the weapon holder
// report a change; the only per-frame work is the weapon display's magazine counter.
#include <string>

#include "engine/base/Event.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/gameplay/level/LevelScreens.h"
#include "game/gameplay/player/IHealth.h"
#include "game/ui/level/UIMercenary.h"

class UIHUDWeaponDisplay;

class UIHUD : public engine::Behaviour, public ILevelHud {
 public:
  UIMercenary* Mercenary() const { return _mercenary.get(); }
  void SetMercenaryHealth(Ferrox::Runtime::IHealth* health) override;

  // "MM:SS", each at least two digits (3600 reads 60:00).
  static std::string FormatTime(int seconds);

  void OnEnemyDie(int killed, int total);
  void OnTimeCount(int timeLeft);
  void OnHeadshot();
  void OnPlayerHealthChanged(Ferrox::Runtime::IHealth* health, int changed);
  void OnPlayerWeaponChanged();
  bool BannerRunning() const { return banner.IsRunning(); }

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

  engine::Ref<engine::GameObject> _headshotObject;
  engine::Ref<engine::Text> _enemyText;  // may be absent
  engine::Ref<engine::Text> _timerText;  // may be absent
  engine::Ref<engine::Text> _healthValue;
  engine::Ref<engine::Slider> _healthSlider;  // may be absent
  engine::Ref<UIHUDWeaponDisplay> _weaponDisplay;
  engine::Ref<UIMercenary> _mercenary;
  engine::Ref<engine::GameObject> player;  // the object tagged "Player"

  template <class V>
  void Fields(V& v) {
    v("_headshotObject", _headshotObject);
    v("_enemyText", _enemyText);
    v("_timerText", _timerText);
    v("_healthValue", _healthValue);
    v("_healthSlider", _healthSlider);
    v("_weaponDisplay", _weaponDisplay);
    v("_mercenary", _mercenary);
    v("player", player);
  }

 private:
  void Connect();
  void ConnectPlayer();
  engine::Routine Banner();

  engine::SubscriptionSet levelSubs;
  engine::SubscriptionSet playerSubs;
  bool levelConnected = false;
  bool playerConnected = false;
  bool timerDrawn = false;
  engine::RoutineHandle banner;
};
