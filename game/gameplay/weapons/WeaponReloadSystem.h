/*
 * Keeps the rounds in the magazine and in reserve, their caps, and the settings and state of a
 * reload that runs as a coroutine. The shooting code works through IWeaponReloading: it takes a
 * round off per shot, asks whether the magazine is empty and calls TryReload when it is. Counts,
 * caps, modes and timings pass through Fields, while the state of a running reload and the
 * looked-up components stay out of it.
 */
#pragma once
// A firearm's ammunition: magazine and reserve rounds capped by the weapon's effective parameters,
// the reload on "Reload" or when the firearm asks, announced on the event bus ("fwrs", "fwre").
#include <string_view>

#include "engine/audio/AudioSource.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "game/gameplay/weapons/IWeaponReloading.h"

#include "game/model/Weapon.h"

namespace Ferrox::Runtime {

class IWeaponAnimator;

// The numbers are positions in the EnumNames tables at the end, so a new value is added in both
// places in the same order.
enum class ReloadType { Realistic = 0, Standard = 1 };
enum class ReloadMode { Default = 0, Sequential = 1 };

class WeaponReloadSystem : public engine::Behaviour, public IWeaponReloading {
 public:
  static constexpr std::string_view FP_WP_RELOAD_START = "fwrs";
  static constexpr std::string_view FP_WP_RELOAD_END = "fwre";

  bool IsReloading() const override { return isReloading; }
  // Takes one round with no check at zero, so the caller tests BulletsIsEmpty first. From 1 the
  // count goes to 0, and one more call would make it -1, which still reads as empty.
  void BulletSubtraction() override { --bulletCount; }
  bool AddBullets(int value) override;
  int AddClips(int value) override;
  void SetBulletCount(int value) override;
  int GetBulletCount() const override { return bulletCount; }
  void SetClipCount(int value) override;
  int GetClipCount() const override { return clipCount; }
  // Stores the cap alone and leaves the count as it is: with 25 rounds loaded, lowering the cap
  // from 30 to 20 still leaves 25 after this call.
  void SetMaxBulletCount(int value) override { maxBulletCount = value; }
  int GetMaxBulletCount() const override { return maxBulletCount; }
  void SetMaxClipCount(int value) override { maxClipCount = value; }
  int GetMaxClipCount() const override { return maxClipCount; }
  // Tests reserve rounds, so a single spare round already makes this false.
  bool ClipsIsEmpty() const override { return clipCount <= 0; }
  bool BulletsIsEmpty() const override { return bulletCount <= 0; }
  bool TryReload() override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void ReCalculateAmmo(ReloadType type);
  // Uses the type stored in the weapon; the other overload takes it from the caller.
  void ReCalculateAmmo() { ReCalculateAmmo(reloadType); }
  void StandardCalculate();
  void RealisticCalculate();
  void DefaultReload();
  void SequentialReload();
  static float CalculateMaxTime(float bulletCount, float maxBulletCount, float startTime,
                                float iterationTime);
  // Sets the flag and nothing else: no coroutine is started or stopped and no event is sent from
  // here.
  void IsReloading(bool value) { isReloading = value; }
  engine::Routine Reload(float time);
  void ReloadEnd();
  // Duration of the running reload, 0 otherwise.
  float ReloadTime() const { return reloadTime; }

  ReloadMode GetReloadMode() const { return reloadMode; }
  void SetReloadMode(ReloadMode value) { reloadMode = value; }
  ReloadType GetReloadType() const { return reloadType; }
  void SetReloadType(ReloadType value) { reloadType = value; }
  float GetStartTime() const { return startTime; }
  void SetStartTime(float value) { startTime = value; }
  float GetIterationTime() const { return iterationTime; }
  void SetIterationTime(float value) { iterationTime = value; }
  // The configured time for a magazine with rounds left, not the duration of the running reload,
  // which ReloadTime returns.
  float GetReloadTime() const { return normalReloadTime; }
  void SetReloadTime(float value) { normalReloadTime = value; }
  float GetEmptyReloadTime() const { return emptyReloadTime; }
  void SetEmptyReloadTime(float value) { emptyReloadTime = value; }

  // Hands the visitor each key with a reference to its member, so the same list can serve both
  // reading and writing. The key is separate text and has to stay the same if a member is renamed
  // but existing data should still match.
  template <class V>
  void Fields(V& v) {
    v("reloadType", reloadType);
    v("reloadMode", reloadMode);
    v("bulletCount", bulletCount);
    v("clipCount", clipCount);
    v("maxBulletCount", maxBulletCount);
    v("maxClipCount", maxClipCount);
    v("normalReloadTime", normalReloadTime);
    v("emptyReloadTime", emptyReloadTime);
    v("startTime", startTime);
    v("iterationTime", iterationTime);
    v("weapon", weapon);
  }

 private:
  // The talents' and mods' reload time against the catalogue one: 1 when nothing shortens it.
  float TimeScale() const;
  bool IsPickedNotOwned() const;

  ReloadType reloadType = ReloadType::Realistic;
  ReloadMode reloadMode = ReloadMode::Default;
  int bulletCount = 0;
  int clipCount = 0;  // reserve rounds, not magazines
  int maxBulletCount = 0;
  int maxClipCount = 0;
  float normalReloadTime = 0;  // s, with rounds left in the magazine
  float emptyReloadTime = 0;   // s, with an empty magazine
  float startTime = 0;         // s, sequential: fixed part
  float iterationTime = 0;     // s, sequential: per missing round
  engine::Ref<::Weapon> weapon;
  bool isReloading = false;
  float reloadTime = 0;
  engine::Ref<IWeaponAnimator> weaponAnimator;
  engine::Ref<engine::AudioSource> audioSource;
  engine::RoutineHandle reloadCoroutine;
};

}  // namespace Ferrox::Runtime

template <>
struct engine::EnumNames<Ferrox::Runtime::ReloadType> {
  static constexpr std::string_view names[] = {"Realistic", "Standard"};
};
template <>
struct engine::EnumNames<Ferrox::Runtime::ReloadMode> {
  static constexpr std::string_view names[] = {"Default", "Sequential"};
};
