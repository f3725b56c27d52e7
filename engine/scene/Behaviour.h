#pragma once
// A component with an enabled flag, per-frame hooks and routines.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

namespace engine {

struct Collision;
class Collider;
class ControllerColliderHit;

class Behaviour : public Component {
 public:
  ~Behaviour() override;

  bool Enabled() const { return enabled; }
  void SetEnabled(bool value);
  // Enabled and on an object active in its hierarchy.
  bool IsActiveAndEnabled() const;

  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  // The default bodies clear their bit, so the world stops calling hooks a type does not override.
  virtual void FixedUpdate() { hooks &= ~kFixedUpdate; }
  virtual void Update() { hooks &= ~kUpdate; }
  virtual void LateUpdate() { hooks &= ~kLateUpdate; }
  virtual void OnGUI() { hooks &= ~kOnGUI; }
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnApplicationQuit() {}

  // Contacts, raised after each physics step (both sides are told).
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnCollisionStay(const Collision& /*collision*/) {}
  virtual void OnCollisionExit(const Collision& /*collision*/) {}
  virtual void OnControllerColliderHit(const ControllerColliderHit& /*hit*/) {}
  // From an animator on the same object: the IK pass of a layer, and root motion after it was
  // computed.
  virtual void OnAnimatorIK(int /*layerIndex*/) {}
  virtual void OnAnimatorMove() {}

  // Runs the routine synchronously up to its first wait. Routines stop when this object is
  // deactivated or destroyed.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines();
  int RunningRoutineCount() const;

  bool HasStarted() const { return started; }

  enum HookBits : uint8_t { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4, kOnGUI = 8, kAllHooks = 15 };
  uint8_t HookMask() const { return hooks; }

 protected:
  Behaviour() {
    isBehaviour = true;
    behaviourSelf = this;
  }

 private:
  friend class World;
  friend class GameObject;
  friend class ObjectJson;
  bool enabled = true;
  bool started = false;
  bool startQueued = false;
  bool enabledHooksRan = false;  // OnEnable ran and OnDisable did not yet
  uint8_t hooks = kAllHooks;
  int32_t updateSlot = -1;  // index in the world's update list while active and enabled
  std::vector<std::shared_ptr<detail::RoutineEntry>> routines;
};

}  // namespace engine
