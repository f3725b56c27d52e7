/*
 * Watches the player's health each frame and, once it is dead, counts down, shows the message and
 * starts a respawn. The respawn itself is a routine that picks a place, optionally waits, restores
 * health and then moves the body. ReSpawn can also be called directly with a wait of its own.
 */
#include "game/gameplay/player/ReSpawnManager.h"

#include <fmt/format.h>

#include "engine/base/Random.h"
#include "engine/input/Input.h"
#include "engine/scene/Time.h"
#include "game/core/AudioSourceExtension.h"
#include "game/gameplay/player/FPController.h"
#include "game/gameplay/player/UMathf.h"

namespace Ferrox::Runtime {

// Looks the health up again so that it belongs to the new player; a null player clears both.
void ReSpawnManager::SetPlayer(engine::Transform* v) {
  player = v;
  health = v ? v->gameObject().GetComponent<IHealth>() : nullptr;
}

void ReSpawnManager::Awake() {
  if (auto* p = player.get()) health = p->gameObject().GetComponent<IHealth>();
  audioSource = GetComponent<engine::AudioSource>();
  savedTime = respawnDelay;
}

void ReSpawnManager::LateUpdate() {
  IHealth* h = health.get();
  if (!h || h->IsAlive()) return;
  // Drawn before the timer moves, so a finished countdown is shown as the key prompt on the next
  // frame, the first on which a respawn can start.
  DipslayMessage(savedTime);
  if (readyToSpawn) {
    if (spawnType == SpawnType::Auto || engine::Input::GetKeyDown(spawnKey)) {
      ReSpawn(0);
      readyToSpawn = false;
      // Reloads the countdown for the next death.
      savedTime = respawnDelay;
    }
    return;
  }
  savedTime -= engine::Time::DeltaTime();
  if (savedTime <= 0) readyToSpawn = true;
}

// With the message "Respawn", a timer of 2.96 gives "Respawn: 3.0". At zero or below, a keyed
// spawn names the key and an automatic one gives an empty string.
std::string ReSpawnManager::MessageText(float timer) const {
  if (timer > 0) return fmt::format("{}: {:.1f}", spawnUI.message, timer);
  if (spawnType == SpawnType::ByKey)
    return spawnUI.message + ": " + std::string(engine::KeyCodeName(spawnKey));
  return {};
}

void ReSpawnManager::DipslayMessage(float timer) {
  auto* panel = spawnUI.panel.get();
  auto* text = spawnUI.text.get();
  if (spawnUI.message.empty() || !panel || !text) return;
  text->SetText(MessageText(timer));
  panel->SetActive(true);
}

void ReSpawnManager::HideMessage() {
  if (auto* panel = spawnUI.panel.get()) panel->SetActive(false);
}

void ReSpawnManager::PlaySoundEffect() {
  if (soundEffect)
    OVFramework::Framework::Audio::AudioSourceExtension::PlayOneShotExt(audioSource.get(), soundEffect);
}

void ReSpawnManager::ReSpawn(float time) {
  // One respawn at a time: a call during a pending one is dropped along with its time.
  if (respawn.IsRunning()) return;
  respawn = StartRoutine(ReSpawnProcessing(time));
}

engine::Routine ReSpawnManager::ReSpawnProcessing(float time) {
  // Place and rotation are chosen before the wait, so moving the manager or changing its shape
  // meanwhile does not affect this respawn.
  const engine::Vector3 center = transform().Position();
  engine::Vector3 position = shapeProperties.shape == Shape::Circle
                                 ? Utility::UMathf::RandomPositionInCircle(center, shapeProperties.radius)
                                 : Utility::UMathf::RandomPositionInRectangle(center, shapeProperties.length,
                                                                              shapeProperties.weight);
  // A whole random rotation would tip the body over: only the yaw is random.
  engine::Quaternion rotation = randomRotation
                                    ? engine::Quaternion::Euler(0, engine::Random::Range(0.0f, 360.0f), 0)
                                    : engine::Quaternion::Euler(reSpawnRotation);
  if (time > 0) co_await engine::Wait::Seconds(time);
  if (IHealth* h = health.get()) h->SetHealth(respawnHealth);
  if (auto* p = player.get()) {
    // A first-person controller is moved through its own Teleport; other characters have their
    // transform set directly.
    if (auto* controller = p->gameObject().GetComponent<FPController>())
      controller->Teleport(position, rotation);
    else
      p->SetPositionAndRotation(position, rotation);
  }
  PlaySoundEffect();
  HideMessage();
  respawn.Reset();
}

}  // namespace Ferrox::Runtime
