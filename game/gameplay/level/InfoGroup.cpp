/*
 * Subscribes to the soldier's death at start; with no soldier set, nothing happens.
 */
#include "game/gameplay/level/InfoGroup.h"

#include "engine/scene/GameObject.h"

void InfoGroup::Start() {
  if (auto* h = health.get())
    deathSubscription =
        h->OnDeath().Subscribe([this](engine::GameObject*, bool) { gameObject().SetActive(false); });
}
