#pragma once
// Drag loose physics objects in front of the camera on a spring. The held weapon is hidden while
// dragging and shown again when the drag ends.
#include <functional>

#include "engine/physics/SpringJoint.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Transform.h"
#include "game/gameplay/player/IHealth.h"

namespace engine {
class Behaviour;
class GameObject;
class Rigidbody;
class SpringJoint;
class Transform;
}  // namespace engine

namespace Ferrox::Runtime {

class IHealth;

class FPGrab {
 public:
  // Hides (true) or shows (false) the held weapon; set by whoever owns the inventory.
  using WeaponVisibility = std::function<void(bool hide)>;

  virtual ~FPGrab() = default;
  virtual void Initialize(engine::Transform* camera, engine::Behaviour* component, IHealth* health,
                          WeaponVisibility weaponVisibility);
  virtual void Update();
  virtual engine::Routine DragObject(float distance);

  bool IsGrabbing() const { return isGrabbing; }
  engine::Rigidbody* HeldBody() const;

  float GetGrabRange() const { return grabRange; }
  void SetGrabRange(float v) { grabRange = v; }
  float GetGrabDistance() const { return grabDistance; }
  void SetGrabDistance(float v) { grabDistance = v; }
  float GetHeightOffset() const { return heightOffset; }
  void SetHeightOffset(float v) { heightOffset = v; }
  float GetSpring() const { return spring; }
  void SetSpring(float v) { spring = v; }
  float GetDamper() const { return damper; }
  void SetDamper(float v) { damper = v; }
  float GetDrag() const { return drag; }
  void SetDrag(float v) { drag = v; }
  float GetAngularDrag() const { return angularDrag; }
  void SetAngularDrag(float v) { angularDrag = v; }
  float GetDistance() const { return distance; }
  void SetDistance(float v) { distance = v; }

  template <class V>
  void Fields(V& v) {
    v("grabRange", grabRange);
    v("grabDistance", grabDistance);
    v("heightOffset", heightOffset);
    v("spring", spring);
    v("damper", damper);
    v("drag", drag);
    v("angularDrag", angularDrag);
    v("distance", distance);
  }

 private:
  float grabRange = 3;        // m
  float grabDistance = 1;     // m in front of the camera
  float heightOffset = 0.5f;  // m
  float spring = 50;
  float damper = 5;
  float drag = 10;
  float angularDrag = 5;
  float distance = 0.2f;  // spring's maximum distance, m
  engine::Ref<engine::Transform> camera;
  engine::Ref<engine::Behaviour> component;
  engine::Ref<IHealth> health;
  WeaponVisibility weaponVisibility;
  bool isGrabbing = false;
  engine::Ref<engine::SpringJoint> springJoint;
};

}  // namespace Ferrox::Runtime
