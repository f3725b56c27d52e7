#pragma once
// Ladders: inside a trigger tagged "Climb" the stick moves the player up and down instead of
// walking. Only "Climb" contacts start or move a climb; leaving the ladder or jumping ends it.
#include <string_view>

#include "engine/audio/AudioSource.h"
#include "engine/base/Vector3.h"
#include "engine/input/KeyCode.h"
#include "engine/physics/CharacterController.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "game/gameplay/player/FootstepProperties.h"
#include "game/gameplay/player/FrameLatch.h"
#include "game/gameplay/player/ISimpleClimb.h"

namespace engine {
class AudioSource;
class CharacterController;
class Collider;
class PhysicMaterial;
class Transform;
}  // namespace engine

namespace Ferrox::Runtime {

class ClimbstepProperties;
class FPCameraLook;

enum class ClimbStyle { Free = 0, ByKey = 1 };

class FPSimpleClimb : public ISimpleClimb {
 public:
  bool IsClimbing() const override { return isClimbing; }
  virtual void Initialize(engine::Transform* player, FPCameraLook* cameraLook,
                          engine::CharacterController* characterController, engine::AudioSource* audioSource);
  virtual void OnTriggerEnter(engine::Collider& other);
  virtual void OnTriggerStay(engine::Collider& other);
  virtual void OnTriggerExit(engine::Collider& other);
  virtual void PlayClimbSound(engine::PhysicMaterial* laddeMaterial);

  // Called from every physics step and every frame, so a press in a frame without a step still
  // reaches the next step, once.
  void PollInput();

  bool FreezLateralMove() const { return freezLateralMove; }
  void FreezLateralMove(bool value) { freezLateralMove = value; }
  bool CanClimb() const { return canClimb; }
  float GetSpeed() const { return speed; }
  void SetSpeed(float v) { speed = v; }
  float GetPlaySoundSpeed() const { return playSoundSpeed; }
  void SetPlaySoundSpeed(float v) { playSoundSpeed = v; }
  ClimbstepProperties* GetClimbstepProperties() const { return climbStepProperties; }
  void SetClimbstepProperties(ClimbstepProperties* v) { climbStepProperties = v; }
  float GetDownThreshold() const { return downThreshold; }
  void SetDownThreshold(float v) { downThreshold = v; }
  engine::KeyCode GetStartClimbKey() const { return startClimbKey; }
  void SetStartClimbKey(engine::KeyCode v) { startClimbKey = v; }
  ClimbStyle GetClimbStart() const { return climbStart; }
  void SetClimbStyle(ClimbStyle v) { climbStart = v; }
  engine::Transform* GetPlayer() const { return player.get(); }
  FPCameraLook* GetCameraLook() const { return cameraLook; }
  engine::CharacterController* GetCharacterController() const { return characterController.get(); }
  engine::AudioSource* GetAudioSource() const { return audioSource.get(); }

  template <class V>
  void Fields(V& v) {
    v("climbStart", climbStart);
    v("speed", speed);
    v("downThreshold", downThreshold);
    v("freezLateralMove", freezLateralMove);
    v("playSoundSpeed", playSoundSpeed);
    v("climbStepProperties", climbStepProperties);
  }

 private:
  static bool IsLadder(const engine::Collider& other);
  void StopClimbing();

  ClimbStyle climbStart = ClimbStyle::Free;
  engine::KeyCode startClimbKey = engine::KeyCode::E;
  float speed = 2;              // m/s
  float downThreshold = -0.4f;  // camera forward y below which "forward" climbs down
  bool freezLateralMove = true;
  float playSoundSpeed = 1;  // s between climb sounds
  ClimbstepProperties* climbStepProperties = nullptr;
  engine::Ref<engine::Transform> player;
  FPCameraLook* cameraLook = nullptr;  // a record of the same controller
  engine::Ref<engine::CharacterController> characterController;
  engine::Ref<engine::AudioSource> audioSource;
  float wasPlaySoundSpeed = 1;
  bool isClimbing = false;
  bool canClimb = false;
  engine::PhysicMaterial* laddeMaterial = nullptr;
  engine::Vector3 verticalMove;
  engine::Vector3 lateralMove;
  FrameLatch jumpLatch;
  FrameLatch startKeyLatch;
};

}  // namespace Ferrox::Runtime

namespace engine {
template <class E>
struct EnumNames;
template <>
struct EnumNames<Ferrox::Runtime::ClimbStyle> {
  static constexpr std::string_view names[] = {"Free", "ByKey"};
};
}  // namespace engine
