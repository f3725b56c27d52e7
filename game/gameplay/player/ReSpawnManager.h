/*
 * Declares the respawn manager with its settings and the small types they use. The spawn type
 * decides how a finished countdown turns into a respawn, and the shape decides where the body
 * lands. The countdown state is private and moves forward only in LateUpdate while the player is
 * dead.
 */
#pragma once
// Brings a dead character back: a countdown message while dead, then (after the delay, or on a
// key) full health at a random point of a rectangle or circle around the manager, facing a random
// yaw or the set rotation.
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Vector3.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "game/gameplay/player/IHealth.h"

namespace Ferrox::Runtime {

// Lets a caller ask for a respawn after a number of seconds without knowing the manager.
class IReSpawnManager {
 public:
  virtual ~IReSpawnManager() = default;
  virtual void ReSpawn(float time) = 0;
};

// Auto respawns as soon as the delay is over; ByKey then waits for the spawn key. The values index
// the name tables at the end of the file, so keep both in the same order.
enum class SpawnType { Auto = 0, ByKey = 1 };
enum class Shape { Rectangle = 0, Circle = 1 };

// The radius is used for a circle only, the length and weight for a rectangle only. At the default
// zeros the area has no size.
struct ShapeProperties {
  Shape shape = Shape::Rectangle;
  float radius = 0;  // m
  float length = 0;  // m along z
  float weight = 0;  // m along x (the width)

  template <class V>
  void Fields(V& v) {
    v("shape", shape);
    v("radius", radius);
    v("length", length);
    v("weight", weight);
  }
};

// The message appears only if the panel, the text and a non-empty message are all set.
struct SpawnUI {
  engine::Ref<engine::GameObject> panel;
  engine::Ref<engine::Text> text;
  std::string message;

  template <class V>
  void Fields(V& v) {
    v("panel", panel);
    v("text", text);
    v("message", message);
  }
};

class ReSpawnManager : public engine::Behaviour, public IReSpawnManager {
 public:
  void ReSpawn(float time) override;
  void Awake() override;
  void LateUpdate() override;
  // The routine behind ReSpawn. Start it through ReSpawn, which guards against two running at
  // once.
  virtual engine::Routine ReSpawnProcessing(float time);

  // The respawn turn: a random yaw (upright), or the set Euler angles.
  bool RandomRotation() const { return randomRotation; }
  void RandomRotation(bool value) { randomRotation = value; }
  const ShapeProperties& GetShapeProperties() const { return shapeProperties; }
  void SetShapeProperties(const ShapeProperties& v) { shapeProperties = v; }
  SpawnType GetSpawnType() const { return spawnType; }
  void SetSpawnType(SpawnType v) { spawnType = v; }
  engine::Transform* GetPlayer() const { return player.get(); }
  // Also refreshes the cached health, so use this instead of assigning the player alone.
  void SetPlayer(engine::Transform* v);
  int GetRespawnHealth() const { return respawnHealth; }
  void SetRespawnHealth(int v) { respawnHealth = v; }
  const engine::Vector3& GetReSpawnRotation() const { return reSpawnRotation; }
  void SetReSpawnRotation(const engine::Vector3& v) { reSpawnRotation = v; }
  float GetRespawnDelay() const { return respawnDelay; }
  // The countdown is loaded from the delay in Awake and after each respawn, so a change made
  // during a countdown counts from the next one.
  void SetRespawnDelay(float v) { respawnDelay = v; }
  engine::KeyCode GetSpawnKey() const { return spawnKey; }
  void SetSpawnKey(engine::KeyCode v) { spawnKey = v; }
  engine::AudioClip* GetSoundEffect() const { return soundEffect; }
  void SetSoundEffect(engine::AudioClip* v) { soundEffect = v; }
  const SpawnUI& GetSpawnUI() const { return spawnUI; }
  void SetSpawnUI(const SpawnUI& v) { spawnUI = v; }
  IHealth* GetHealth() const { return health.get(); }
  engine::AudioSource* GetAudioSource() const { return audioSource.get(); }
  void SetAudioSource(engine::AudioSource* v) { audioSource = v; }
  // The countdown text for a timer value (invariant "0.0").
  std::string MessageText(float timer) const;

  // Nested settings are passed whole, and their types have a Fields of their own. The cached
  // health, the audio source and the countdown state are left out.
  template <class V>
  void Fields(V& v) {
    v("spawnType", spawnType);
    v("player", player);
    v("respawnHealth", respawnHealth);
    v("reSpawnRotation", reSpawnRotation);
    v("randomRotation", randomRotation);
    v("respawnDelay", respawnDelay);
    v("shapeProperties", shapeProperties);
    v("soundEffect", soundEffect);
    v("spawnUI", spawnUI);
  }

 protected:
  void PlaySoundEffect();
  void DipslayMessage(float timer);
  void HideMessage();

 private:
  SpawnType spawnType = SpawnType::Auto;
  engine::Ref<engine::Transform> player;
  int respawnHealth = 100;
  // Used only when randomRotation is off.
  engine::Vector3 reSpawnRotation;  // Euler degrees
  bool randomRotation = false;
  float respawnDelay = 3;  // s
  ShapeProperties shapeProperties;
  engine::KeyCode spawnKey = engine::KeyCode::Return;
  engine::AudioClip* soundEffect = nullptr;
  SpawnUI spawnUI;
  // Cached from the player; while it is empty, LateUpdate does nothing.
  engine::Ref<IHealth> health;
  engine::Ref<engine::AudioSource> audioSource;
  // Tells ReSpawn whether an earlier respawn is still in progress.
  engine::RoutineHandle respawn;
  // Seconds left. It may end slightly below zero, because a whole frame time is subtracted at
  // once.
  float savedTime = 0;
  // Set when the countdown runs out and cleared once the respawn has been started.
  bool readyToSpawn = false;
};

}  // namespace Ferrox::Runtime

namespace engine {
// Only declared here, so an enum without a specialisation fails to compile where its names are
// needed.
template <class E>
struct EnumNames;
template <>
struct EnumNames<Ferrox::Runtime::SpawnType> {
  // Entry 0 names Auto and entry 1 names ByKey, matching the enum values.
  static constexpr std::string_view names[] = {"Auto", "ByKey"};
};
template <>
struct EnumNames<Ferrox::Runtime::Shape> {
  static constexpr std::string_view names[] = {"Rectangle", "Circle"};
};
}  // namespace engine
