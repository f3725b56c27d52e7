/*
 * Shows a squad member's portrait from a bound health. SetHealth swaps the subscription and
 * redraws, and each health event redraws again, reading the bound health rather than the event's
 * argument. Start may run before or after the binding, so it hides everything first and ends with
 * a redraw.
 */
#include "game/ui/level/UIMercenary.h"

#include "engine/scene/Component.h"
#include "game/core/App.h"
#include "game/model/ProfileData.h"
#include "game/model/TeamData.h"

using Ferrox::Runtime::IHealth;
using OVFramework::Framework::App;

namespace {
void Show(engine::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}
}  // namespace

void UIMercenary::Start() {
  Show(_avatar.get(), false);
  Show(_avatarDeath.get(), false);
  if (auto* bar = _healthSlider.get()) bar->gameObject().SetActive(false);
  ProfileData* user = App::User();
  TeamData* team = user ? user->SelectedTeam() : nullptr;
  if (team && team->Avater64()) {
    // The living and the dead portrait get the same team picture; without a team or picture they
    // keep their own sprites.
    for (engine::GameObject* go : {_avatar.get(), _avatarDeath.get()})
      if (auto* img = go ? go->GetComponent<engine::Image>() : nullptr) img->SetSprite(team->Avater64());
  }
  // A health bound before the first frame (the squad member spawned first) draws now.
  Redraw();
}

void UIMercenary::OnDestroy() { subscription.Reset(); }

void UIMercenary::SetHealth(IHealth* health) {
  // Null does not unbind: the earlier health stays. Binding the same one again is ignored too.
  if (!health || health == _health.get()) return;
  // The old subscription ends first, so the previous member's hits no longer reach this portrait.
  subscription.Reset();
  _health = health;
  subscription =
      health->OnHealthChanged().Subscribe([this](IHealth* h, int change) { OnHealthChanged(h, change); });
  Redraw();
}

void UIMercenary::Redraw() {
  IHealth* h = _health.get();
  // With no health bound the portrait stays as last drawn, which is hidden after Start.
  if (!h) return;
  bool alive = h->IsAlive();
  Show(_avatarDeath.get(), !alive);
  Show(_avatar.get(), alive);
  if (auto* bar = _healthSlider.get()) {
    bar->gameObject().SetActive(alive);
    if (alive && h->GetMaxHealth() > 0)
      bar->SetFillAmount(static_cast<float>(h->GetHealth()) / static_cast<float>(h->GetMaxHealth()));
  }
}

void UIMercenary::OnHealthChanged(IHealth*, int change) {
  Redraw();
  // A soldier's health reports what is left, so this plays on every hit it survives.
  if (change >= 1)
    if (auto* anim = _damageAnim.get()) anim->Restart();
}
