/*
 * Declares the health component, its fall bands and the settings of the damage effect. Other code
 * uses it through IHealth or listens to its change event, and the component in turn asks an
 * IPlayerController whether the player is grounded. The regeneration system and the death camera
 * are members that it sets up in Awake and triggers from damage and from the current health. The
 * fall state is a height plus a flag saying whether that height has been set.
 */
#pragma once
// The player's health: talents raise the maximum, damage shakes the camera and marks the hit on
// the HUD, falls hurt by height bands, regeneration heals after damage, and death moves the camera.
#include <cstddef>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "game/gameplay/player/DeathCamera.h"
#include "game/gameplay/player/HealthRegenerationSystem.h"
#include "game/gameplay/player/IHealth.h"
#include "game/gameplay/player/IPlayerController.h"

namespace engine {
class AudioClip;
class ParticleSystem;
}  // namespace engine

namespace Ferrox::Runtime {

class FPSoundScript;
class IPlayerController;

struct FallDamageProperties {
  int damage = 0;
  float minHeight = 0;  // m, exclusive
  float maxHeight = 0;  // m, exclusive

  // A band from 0 to 0 matches no drop, since none is both above 0 and below 0.
  static FallDamageProperties Empty() { return {}; }
  // Compares the floats exactly, so two bands whose limits differ by a rounding error are not
  // equal.
  bool operator==(const FallDamageProperties& o) const {
    return damage == o.damage && minHeight == o.minHeight && maxHeight == o.maxHeight;
  }
  bool operator!=(const FallDamageProperties& o) const { return !(*this == o); }
  size_t Hash() const;

  template <class V>
  void Fields(V& v) {
    v("damage", damage);
    v("minHeight", minHeight);
    v("maxHeight", maxHeight);
  }
};

// Settings of a screen effect the renderer does not have; kept so the data stays complete.
class DamageCameraEffect {
 public:
  void Initialize(IHealth* h) { health = h; }
  void Processing() {}
  IHealth* GetHealth() const { return health.get(); }

  template <class V>
  void Fields(V& v) {
    v("startPoint", startPoint);
    v("resetSmooth", resetSmooth);
    v("chromaticAberrationSpeed", chromaticAberrationSpeed);
    v("vignetteSmooth", vignetteSmooth);
    v("vignetteMinValue", vignetteMinValue);
    v("vignetteMaxValue", vignetteMaxValue);
  }

 private:
  float startPoint = 50;
  float resetSmooth = 10;
  float chromaticAberrationSpeed = 2;
  float vignetteSmooth = 10;
  float vignetteMinValue = 0.3f;
  float vignetteMaxValue = 0.5f;
  engine::Ref<IHealth> health;
};

// Implements IHealth, so a user such as FPGrab can ask whether the player is alive without knowing
// this class.
class FPHealth : public engine::Behaviour, public IHealth {
 public:
  // IHealth
  HealthChanged& OnHealthChanged() override { return onHealthChanged; }
  int GetHealth() const override { return health; }
  void SetHealth(int value) override;
  int GetMaxHealth() const override { return maxHealth; }
  // Stores the maximum and nothing more: the current health stays as it is and no event is raised.
  // After lowering it from 100 to 50, call SetHealth to bring the health within the new limit.
  void SetMaxHealth(int value) override { maxHealth = value; }
  // The same border as in TakeDamage, Update and LateUpdate, which treat 0 or less as dead. Change
  // them together.
  bool IsAlive() const override { return health > 0; }
  void TakeDamage(int damage) override;
  void TakeDamage(int damage, engine::Transform* from) override;

  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;
  virtual void FallDamageProcessing(bool isGrounded);

  void SetInitialHealth();
  int GetMinHealth() const { return minHealth; }
  // A negative floor is stored as 0, so -5 becomes 0 and damage then stops at 0.
  void SetMinHealth(int value) { minHealth = value < 0 ? 0 : value; }
  float GetHealthPercent() const;  // 0..100; 0 with no maximum
  bool RegenirationIsActive() const { return useRegeniration; }
  // Just stores the flag. TakeDamage reads it at the next hit, so switching it on does not by
  // itself start healing.
  void RegenirationActive(bool value) { useRegeniration = value; }
  const std::vector<FallDamageProperties>& GetFallDamageProperties() const { return fallDamageProperties; }
  // Replaces the whole list. It is taken by value and moved in, so a caller that passes a
  // temporary or uses std::move avoids a copy.
  void SetFallDamagePropertiesRange(std::vector<FallDamageProperties> v) {
    fallDamageProperties = std::move(v);
  }
  HealthRegenerationSystem& GetRegenerationSystem() { return regenerationSystem; }
  DeathCamera& GetDeathCamera() { return deathCamera; }
  DamageCameraEffect& GetDamageCameraEffect() { return damageCameraEffect; }
  IPlayerController* GetControllerCallbacks() const;
  engine::ParticleSystem* GetHealthRestoreEffect() const { return healthRestoreEffect.get(); }
  void SetHealthRestoreEffect(engine::ParticleSystem* v) { healthRestoreEffect = v; }
  engine::AudioClip* GetHealthRestoreSound() const { return healthRestoreSound; }
  void SetHealthRestoreSound(engine::AudioClip* v) { healthRestoreSound = v; }
  // The fall reference starts again from the current height (spawn, teleport, respawn).
  void ResetFallReference();
  // The height a fall is currently measured from: the peak while airborne, or the reference left
  // by the last grounded frame or reset.
  float LastHeightPosition() const { return lastHeightPosition; }
  int RestoreEffectsShown() const { return restoreEffectsShown; }

  // Covers the settings and the current health, but not the fall state, the event or the counter.
  // A health value written through here before Awake is replaced by the maximum when Awake runs.
  template <class V>
  void Fields(V& v) {
    v("health", health);
    v("maxHealth", maxHealth);
    v("minHealth", minHealth);
    v("useRegeniration", useRegeniration);
    v("fallDamageProperties", fallDamageProperties);
    v("regenerationSystem", regenerationSystem);
    v("deathCamera", deathCamera);
    v("damageCameraEffect", damageCameraEffect);
    v("healthRestoreEffect", healthRestoreEffect);
    v("healthRestoreSound", healthRestoreSound);
  }

 private:
  // The setter behind SetHealth and damage: raises the event and shows the restore feedback.
  void Health(int value);

  int health = 100;
  int maxHealth = 100;
  // With a floor above 0, damage alone can't kill: at a floor of 1, a hit of 50 on 30 health
  // leaves 1.
  int minHealth = 0;
  bool useRegeniration = false;
  std::vector<FallDamageProperties> fallDamageProperties;
  HealthRegenerationSystem regenerationSystem;
  DeathCamera deathCamera;
  DamageCameraEffect damageCameraEffect;
  engine::Ref<engine::ParticleSystem> healthRestoreEffect;
  // A plain pointer that may stay null; a restore then plays no sound, but the effect and the
  // counter still work.
  engine::AudioClip* healthRestoreSound = nullptr;
  engine::Ref<IPlayerController> controller;
  float lastHeightPosition = 0;
  // A separate flag is needed because 0 is a valid height and can't stand for an unset reference.
  bool fallReferenceSet = false;
  engine::Ref<FPSoundScript> soundScript;
  HealthChanged onHealthChanged;
  bool canShowEffect = false;
  // Goes up on each rise in health once Awake has finished, even when neither an effect nor a
  // sound is assigned.
  int restoreEffectsShown = 0;
  engine::Subscription teleportSubscription;
};

}  // namespace Ferrox::Runtime
