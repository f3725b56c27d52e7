/*
 * Draws the level's and the player's state into the HUD's texts, slider and banner. Connect
 * subscribes to the level controller and ConnectPlayer to the player's health and weapon, each
 * under its own flag, since either may appear later than the HUD. Update retries until both flags
 * are set; after that the events drive the handlers. OnDisable drops the subscriptions and clears
 * both flags, so the next enable connects afresh.
 */
#include "game/ui/level/UIHUD.h"

#include <cstdio>

#include "game/gameplay/level/GameManager.h"
#include "game/ui/level/UIHUDWeaponDisplay.h"

using Ferrox::Runtime::IHealth;

// Negative input counts as 0, so -3 gives 00:00; 125 splits into 125 / 60 = 2 and 125 % 60 = 5,
// giving 02:05.
std::string UIHUD::FormatTime(int seconds) {
  if (seconds < 0) seconds = 0;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d", seconds / 60, seconds % 60);
  return buf;
}

void UIHUD::OnEnable() { Connect(); }

void UIHUD::Start() {
  // The player may be instanced by the level after this HUD was enabled.
  if (!playerConnected) ConnectPlayer();
}

void UIHUD::Update() {
  if (!levelConnected || !playerConnected) Connect();
  // The countdown's first tick comes a second into the level; show the full time until then.
  if (!timerDrawn && levelConnected)
    if (GameManager* gm = GameManager::Instance(); gm && gm->GetGameState() != GameState::INIT)
      OnTimeCount(gm->TimeLeft());
}

void UIHUD::Connect() {
  if (!levelConnected)
    if (GameManager* gm = GameManager::Instance()) {
      // Set so that a later call cannot subscribe again, which would run the handlers twice for
      // one event.
      levelConnected = true;
      levelSubs += gm->OnEnemyDie.Subscribe([this](int k, int t) { OnEnemyDie(k, t); });
      levelSubs += gm->OnTimeCounterDown.Subscribe([this](int s) { OnTimeCount(s); });
      levelSubs += gm->OnHeadshot.Subscribe([this] { OnHeadshot(); });
      // A level that started before this HUD was enabled already sent its first counts.
      if (gm->GetGameState() != GameState::INIT) {
        OnEnemyDie(gm->Killed(), gm->TotalEnemiesCount());
        OnTimeCount(gm->TimeLeft());
      }
    }
  if (!playerConnected) ConnectPlayer();
}

void UIHUD::ConnectPlayer() {
  // The tag search runs only while the reference is empty; if it finds nothing, the flag stays
  // false and Update tries again next frame.
  if (!player) player = engine::GameObject::FindWithTag("Player");
  engine::GameObject* p = player.get();
  if (!p) return;
  IHealth* health = p->GetComponent<IHealth>();
  if (!health) health = p->GetComponentInChildren<IHealth>();
  if (health) {
    playerSubs +=
        health->OnHealthChanged().Subscribe([this](IHealth* h, int c) { OnPlayerHealthChanged(h, c); });
    // The event tells only of later changes, so the present health is drawn once here.
    OnPlayerHealthChanged(health, 0);
  }
  if (UIHUDWeaponDisplay* display = _weaponDisplay.get()) playerSubs += display->Bind(*p);
  playerConnected = true;
}

void UIHUD::OnDisable() {
  levelSubs.Clear();
  playerSubs.Clear();
  levelConnected = playerConnected = false;
  banner.Reset();
}

void UIHUD::SetMercenaryHealth(IHealth* health) {
  if (UIMercenary* m = _mercenary.get()) m->SetHealth(health);
}

void UIHUD::OnEnemyDie(int killed, int total) {
  if (engine::Text* t = _enemyText.get()) t->SetText(std::to_string(killed) + "/" + std::to_string(total));
}

void UIHUD::OnTimeCount(int timeLeft) {
  timerDrawn = true;
  if (engine::Text* t = _timerText.get()) t->SetText(FormatTime(timeLeft));
}

void UIHUD::OnHeadshot() {
  // A new headshot restarts the wait: hits at 0 s and 1 s keep the banner up until about 2.5 s.
  if (banner.IsRunning()) StopRoutine(banner);
  banner = StartRoutine(Banner());
}

engine::Routine UIHUD::Banner() {
  if (engine::GameObject* b = _headshotObject.get()) b->SetActive(true);
  co_await engine::Wait::Seconds(1.5f);
  // Looked up again because the object may have gone during the wait.
  if (engine::GameObject* b = _headshotObject.get()) b->SetActive(false);
}

void UIHUD::OnPlayerHealthChanged(IHealth* health, int) {
  if (!health) return;
  if (engine::Text* t = _healthValue.get()) t->SetText(std::to_string(health->GetHealth()));
  if (engine::Slider* s = _healthSlider.get())
    if (health->GetMaxHealth() > 0)
      s->SetValueWithoutNotify(static_cast<float>(health->GetHealth()) /
                               static_cast<float>(health->GetMaxHealth()));
}

void UIHUD::OnPlayerWeaponChanged() {
  if (UIHUDWeaponDisplay* display = _weaponDisplay.get()) display->Refresh();
}
