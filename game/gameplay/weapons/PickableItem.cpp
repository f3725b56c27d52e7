/*
 * Handles what happens to an item after something marks it used. LateUpdate sees the flag and
 * starts one routine, either to bring the item back or to remove it, and the routine handles keep
 * later frames from starting it again.
 */
#include "game/gameplay/weapons/PickableItem.h"

#include "engine/base/Log.h"
#include "engine/scene/Objects.h"
#include "game/core/SoundManager.h"
#include "game/gameplay/weapons/Destroyer.h"

namespace Ferrox::Runtime {

void PickableItem::Awake() { SetPickUpKey(pickUpKey); }

void PickableItem::SetPickUpKey(std::string name) {
  pickUpKey = std::move(name);
  // An empty or unknown name leaves no key, so a ByKey item then cannot be collected by a key
  // press.
  key = pickUpKey.empty() ? std::nullopt : engine::ParseKeyCode(pickUpKey);
  if (!pickUpKey.empty() && !key)
    engine::Log::Warning("{}: unknown pick-up key '{}'", gameObject().Name(), pickUpKey);
}

void PickableItem::PlaySoundEffect() { OVFramework::Framework::Audio::SoundManager::Play(soundEffect, 1); }

void PickableItem::OnSpawned() {
  isUsed = false;
  if (auto* visible = item.get()) visible->SetActive(true);
}

void PickableItem::LateUpdate() {
  if (!isUsed) return;
  // Reuse wins over destruction when both are set; with neither, the item stays used and visible.
  if (isReusable) {
    if (timer.IsRunning()) return;
    timer = StartRoutine(Comeback());
  } else if (destroyAfterUse && !destroyItem.IsRunning()) {
    // Removal waits for the sound's length, or 0 without a sound.
    float delay = soundEffect ? soundEffect->Length() : 0;
    if (auto* visible = item.get()) visible->SetActive(false);
    PlaySoundEffect();
    if (auto* destroyer = GetComponent<Destroyer>()) {
      destroyer->Destroy(delay);
      destroyItem = StartRoutine(Remove(-1));  // busy marker only
      return;
    }
    destroyItem = StartRoutine(Remove(delay));
  }
}

engine::Routine PickableItem::Comeback() {
  PlaySoundEffect();
  if (auto* visible = item.get()) visible->SetActive(false);
  co_await engine::Wait::Seconds(reusableDelay);
  isUsed = false;
  if (auto* visible = item.get()) visible->SetActive(true);
}

engine::Routine PickableItem::Remove(float delay) {
  if (delay < 0) {
    // Held as the busy marker while the destroyer runs.
    while (true) co_await engine::Wait::NextFrame();
  }
  co_await engine::Wait::Seconds(delay);
  engine::Destroy(&gameObject());
}

}  // namespace Ferrox::Runtime
