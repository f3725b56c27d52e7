/*
 * Keeps the health number and carries out what follows from a change. SetHealth, damage and the
 * initial fill pass through the private Health setter, which stores the value, raises the event
 * and plays the restore feedback. Update drives the death camera from the current health, and
 * LateUpdate compares the player's height with a stored reference to turn falls into damage. Awake
 * has to set up the controller and the helper systems before either runs.
 */
#include "game/gameplay/player/FPHealth.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>

#include "engine/audio/AudioClip.h"
#include "engine/base/Mathf.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Transform.h"
#include "game/core/App.h"
#include "game/core/SoundManager.h"
#include "game/gameplay/player/FPController.h"
#include "game/gameplay/player/FPSoundScript.h"
#include "game/gameplay/player/IPlayerController.h"
#include "game/gameplay/player/PlayerHitMarker.h"
#include "game/gameplay/player/ShakeCamera.h"
#include "game/model/TalenetManager.h"

namespace Ferrox::Runtime {

// Mixes the same three fields that operator== compares, so equal bands get equal hashes.
// Multiplying by 31 between fields makes their order count.
size_t FallDamageProperties::Hash() const {
  size_t h = std::hash<int>()(damage);
  h = h * 31 + std::hash<float>()(minHeight);
  return h * 31 + std::hash<float>()(maxHeight);
}

namespace {
// Pins a 64-bit result to the int range: 2147483648 becomes 2147483647 instead of wrapping to a
// negative number.
int Saturate(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }
}  // namespace

void FPHealth::Awake() {
  controller = GetComponent<IPlayerController>();
  SetInitialHealth();
  // Set after the initial fill, so a maximum raised from 100 to 120 doesn't play the restore
  // effect at spawn.
  canShowEffect = true;
  regenerationSystem.Initialize(this, this);
  deathCamera.Initialize(this);
  damageCameraEffect.Initialize(this);
  soundScript = GetComponent<FPSoundScript>();
}

void FPHealth::Start() {
  if (auto* fp = GetComponent<FPController>())
    teleportSubscription = fp->Teleported().Subscribe([this] { ResetFallReference(); });
}

// The callback captures this object, so the subscription has to go before the object does.
void FPHealth::OnDestroy() { teleportSubscription.Reset(); }

void FPHealth::SetInitialHealth() {
  // Without a running app (tests, tools) there are no talents; asking would load one.
  using OVFramework::Framework::App;
  auto* talents = engine::FindObjectOfType<App>() ? App::Talents() : nullptr;
  if (talents) {
    for (TalentData* talent : talents->AllTalents()) {
      if (!talent) continue;
      // Each talent works on the maximum the previous one left. If two talents each added 10%, 100
      // would become 110 and then 121. A second call would start from the raised maximum.
      float raised = talent->Apply(TalentType::MoreHealth, static_cast<float>(maxHealth));
      maxHealth = static_cast<int>(engine::Mathf::Round(raised));
    }
  }
  Health(maxHealth);
}

IPlayerController* FPHealth::GetControllerCallbacks() const { return controller.get(); }

void FPHealth::Health(int value) {
  if (value == health) return;
  int old = health;
  health = value;
  // The new value is stored first, so listeners that read the health see it. The difference is
  // taken in 64 bits because two ints far apart would overflow.
  onHealthChanged.Invoke(this, Saturate(static_cast<int64_t>(value) - old));
  if (health > old && canShowEffect) {
    ++restoreEffectsShown;
    if (auto* effect = healthRestoreEffect.get()) effect->Play();
    if (healthRestoreSound) OVFramework::Framework::Audio::SoundManager::Play(healthRestoreSound, 1);
  }
}

// std::clamp needs its low bound no higher than its high one. With a minimum of 50 and a maximum
// of 30, the inner min makes both bounds 30.
void FPHealth::SetHealth(int value) { Health(std::clamp(value, std::min(minHealth, maxHealth), maxHealth)); }

float FPHealth::GetHealthPercent() const {
  if (maxHealth == 0) return 0;
  return static_cast<float>(health) / static_cast<float>(maxHealth) * 100.0f;
}

void FPHealth::TakeDamage(int damage) {
  if (health <= 0) return;
  // The sign is dropped, so a damage of -20 takes 20 off and can't heal.
  int64_t amount = std::llabs(static_cast<int64_t>(damage));  // INT_MIN has no int absolute value
  Health(Saturate(std::max<int64_t>(static_cast<int64_t>(health) - amount, minHealth)));
  if (auto* shake = ShakeCamera::Instance()) shake->AddShakeEvent(ShakeCamera::HitShakeProperties());
  if (auto* voice = soundScript.get()) voice->PlayDamageClip();
  if (useRegeniration) regenerationSystem.StartRegeneraionProcessing();
}

void FPHealth::TakeDamage(int damage, engine::Transform* from) {
  TakeDamage(damage);
  PlayerHitMarker::CreateHitMarkerObject(from);
}

void FPHealth::Update() {
  // No change of state is tracked here: one of the two calls is made each frame, so both must put
  // up with being repeated.
  if (health <= 0)
    deathCamera.StartProcessing();
  else
    deathCamera.StopProcessing();
}

void FPHealth::LateUpdate() {
  if (health <= 0) return;
  IPlayerController* c = controller.get();
  // Without a controller the player counts as airborne, so the reference can rise but no fall
  // damage is dealt.
  FallDamageProcessing(c && c->IsGrounded());
}

void FPHealth::ResetFallReference() {
  lastHeightPosition = transform().Position().y;
  fallReferenceSet = true;
}

void FPHealth::FallDamageProcessing(bool isGrounded) {
  const float height = transform().Position().y;
  // The first frame measures from where the player stands, not from 0.
  if (!fallReferenceSet) ResetFallReference();
  if (!isGrounded) {
    // Keeps the highest point of the flight, so a jump off a ledge is measured from its peak and
    // not from the ledge.
    if (height > lastHeightPosition) lastHeightPosition = height;
    return;
  }
  // Walking uphill leaves the reference low; an airborne frame above it lifts it again. Walking
  // downhill reaches the last line each time, so a long slope doesn't add up to one big drop.
  if (lastHeightPosition <= height) return;
  float drop = std::abs(lastHeightPosition - height);
  // Bands that overlap all count. With 10 damage for 3 to 6 m and 20 for 5 to 10 m, a drop of 5.5
  // m costs 30.
  for (const auto& band : fallDamageProperties)
    if (band.minHeight < drop && drop < band.maxHeight) TakeDamage(band.damage);
  lastHeightPosition = height;
}

}  // namespace Ferrox::Runtime
