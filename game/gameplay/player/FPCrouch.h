#pragma once
// Crouching lowers the capsule smoothly; the player moves by half the change so the feet stay down.
// Standing up needs headroom: under a low ceiling the player stays crouched.
#include <string_view>

#include "engine/base/Vector3.h"
#include "engine/physics/CharacterController.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace engine {
class Behaviour;
class CharacterController;
class Transform;
}  // namespace engine

namespace Ferrox::Runtime {

enum class CrouchType { OncePress = 0, Hold = 1 };

class FPCrouch {
 public:
  virtual ~FPCrouch() = default;
  virtual void Initialize(engine::Behaviour* component, engine::Transform* player,
                          engine::CharacterController* characterController);
  // Grounded frames only (the controller's rule).
  virtual void Update();
  bool IsCrouch() const { return isCrouch; }

  CrouchType GetCrouchType() const { return crouchType; }
  void SetCrouchType(CrouchType v) { crouchType = v; }
  float GetSpeed() const { return speed; }
  void SetSpeed(float v) { speed = v; }
  float GetSmooth() const { return smooth; }
  void SetSmooth(float v) { smooth = v; }
  float GetCrouchHeight() const { return crouchHeight; }
  void SetCrouchHeight(float v) { crouchHeight = v; }
  float GetStandHeight() const { return wasControllerHeight; }
  engine::Transform* GetPlayer() const { return player.get(); }
  engine::CharacterController* GetCharacterController() const { return characterController.get(); }
  engine::Behaviour* GetComponent() const { return component.get(); }

  // Free space above the capsule's top (m), up to `limit`.
  float Headroom(float limit) const;

  template <class V>
  void Fields(V& v) {
    v("crouchType", crouchType);
    v("speed", speed);
    v("smooth", smooth);
    v("crouchHeight", crouchHeight);
  }

 private:
  void Stand();

  CrouchType crouchType = CrouchType::OncePress;
  float speed = 2;            // m/s while crouched
  float smooth = 5;           // height lerp rate per second
  float crouchHeight = 0.7f;  // m
  engine::Ref<engine::Transform> player;
  engine::Ref<engine::CharacterController> characterController;
  engine::Ref<engine::Behaviour> component;
  float wasControllerHeight = 2;
  bool isCrouch = false;
  float targetHeight = 2;
};

}  // namespace Ferrox::Runtime

namespace engine {
template <class E>
struct EnumNames;
template <>
struct EnumNames<Ferrox::Runtime::CrouchType> {
  static constexpr std::string_view names[] = {"OncePress", "Hold"};
};
}  // namespace engine
