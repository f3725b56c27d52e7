#pragma once
// The simple AI's magazine: a round per hit, and when the last one is used a timed reload to full.
// It has no reserve, so clip counts read -1 and reloads never run dry.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "game/gameplay/weapons/IWeaponReloading.h"

namespace Ferrox::AI {

class AIReloadSystem : public engine::Behaviour, public Runtime::IWeaponReloading {
 public:
  bool IsReloading() const override { return isReloading; }
  void BulletSubtraction() override;
  // False when full, or when n more would overflow the magazine (then nothing is added).
  bool AddBullets(int value) override;
  int AddClips(int) override { return 0; }
  void SetBulletCount(int value) override { bulletCount = value; }
  int GetBulletCount() const override { return bulletCount; }
  void SetClipCount(int) override {}
  int GetClipCount() const override { return -1; }
  void SetMaxBulletCount(int value) override { maxBulletCount = value; }
  int GetMaxBulletCount() const override { return maxBulletCount; }
  void SetMaxClipCount(int) override {}
  int GetMaxClipCount() const override { return -1; }
  bool ClipsIsEmpty() const override { return false; }
  bool BulletsIsEmpty() const override { return bulletCount == 0; }
  bool TryReload() override;
  void StartRelading();

  float GetReloadTime() const { return reloadTime; }
  void SetReloadTime(float value) { reloadTime = value; }
  engine::AudioClip* GetReloadSound() const { return reloadSound; }
  void SetReloadSound(engine::AudioClip* value) { reloadSound = value; }

  void Awake() override;
  // A reload cut off by deactivation starts over.
  void OnEnable() override;

  template <class V>
  void Fields(V& v) {
    v("bulletCount", bulletCount);
    v("maxBulletCount", maxBulletCount);
    v("reloadTime", reloadTime);
    v("reloadSound", reloadSound);
  }

 private:
  engine::Routine Reload();

  int bulletCount = 31;
  int maxBulletCount = 31;
  float reloadTime = 3;  // s
  engine::AudioClip* reloadSound = nullptr;
  engine::Ref<engine::AudioSource> audioSource;
  bool isReloading = false;
};

}  // namespace Ferrox::AI
