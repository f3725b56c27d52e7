/*
 * Declares the death view behind a small interface, with its settings and the pose and handle it
 * keeps while running. It is not a behaviour itself: it borrows the one given to Initialize to run
 * its routine. The calls go in the order Initialize, StartProcessing, StopProcessing, and the last
 * two may alternate, because repeated calls are ignored.
 */
#pragma once
// At death the camera leaves the head and eases toward a look-at pose; listed behaviours and
// objects are switched off meanwhile. A revive puts everything back.
#include <vector>

#include "engine/base/Quaternion.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Transform.h"
#include "game/gameplay/player/FPSoundScript.h"

namespace engine {
class Behaviour;
class Transform;
}  // namespace engine

namespace Ferrox::Runtime {

class FPSoundScript;

class IDeathCamera {
 public:
  virtual ~IDeathCamera() = default;
  virtual void Initialize(engine::Behaviour* component) = 0;
  virtual void StartProcessing() = 0;
  virtual void StopProcessing() = 0;
};

// The flags pick quaternion components, not Euler angles, so freezing one does not hold an exact
// angle in degrees.
struct FreezeRotation {
  bool x = false, y = false, z = false;

  template <class V>
  void Fields(V& v) {
    v("x", x);
    v("y", y);
    v("z", z);
  }
};

class DeathCamera : public IDeathCamera {
 public:
  void Initialize(engine::Behaviour* component) override;
  void StartProcessing() override;
  void StopProcessing() override;
  bool IsProcessing() const { return processing; }

  engine::Transform* GetCamera() const { return camera.get(); }
  void SetCamera(engine::Transform* v) { camera = v; }
  engine::Transform* GetBody() const { return body.get(); }
  void SetBody(engine::Transform* v) { body = v; }
  engine::Transform* GetLookAtTransform() const { return lookAtTransform.get(); }
  void SetLookAtTransform(engine::Transform* v) { lookAtTransform = v; }
  const FreezeRotation& GetFreezeRotation() const { return freezeRotation; }
  void SetFreezeRotation(const FreezeRotation& v) { freezeRotation = v; }
  float GetRotationSpeed() const { return rotationSpeed; }
  void SetRotationSpeed(float v) { rotationSpeed = v; }
  int GetComponentsCount() const { return static_cast<int>(componentsToDisable.size()); }
  engine::Behaviour* GetComponent(int i) const;
  // Replaces the whole list. The list present at StopProcessing is the one switched back on, so a
  // swap while processing leaves the former entries off.
  void SetComponentsRange(std::vector<engine::Ref<engine::Behaviour>> v) {
    componentsToDisable = std::move(v);
  }
  int GetTransformsCount() const { return static_cast<int>(transformsToDisable.size()); }
  engine::Transform* GetTransform(int i) const;
  // The same rule applies here: change it while not processing.
  void SetTransformsRange(std::vector<engine::Ref<engine::Transform>> v) {
    transformsToDisable = std::move(v);
  }

  // Covers the authored settings; the owner, the sound script and the resting pose come from
  // Initialize.
  template <class V>
  void Fields(V& v) {
    v("camera", camera);
    v("body", body);
    v("lookAtTransform", lookAtTransform);
    v("rotationSpeed", rotationSpeed);
    v("freezeRotation", freezeRotation);
    v("transformsToDisable", transformsToDisable);
    v("componentsToDisable", componentsToDisable);
  }

 protected:
  // The steps are virtual, so a derived class can change the camera motion or the switching and
  // keep the start and stop guards.
  virtual engine::Routine Processing();
  virtual void SetComponentsToDisableEnabled(bool enabled);
  virtual void SetTransformsToDisableEnabled(bool enabled);
  virtual void SetDeathCameraComponentsEnabled(bool enabled);

 private:
  engine::Ref<engine::Transform> camera;
  engine::Ref<engine::Transform> body;
  engine::Ref<engine::Transform> lookAtTransform;
  // Share of the remaining turn per second, multiplied by the frame time.
  float rotationSpeed = 2;
  FreezeRotation freezeRotation;
  std::vector<engine::Ref<engine::Transform>> transformsToDisable;
  std::vector<engine::Ref<engine::Behaviour>> componentsToDisable;
  // The resting pose in the parent's space, used both as the start of the death view and as the
  // pose restored at its end.
  engine::Vector3 cameraLocalPosition;
  engine::Quaternion cameraLocalRotation = engine::Quaternion::identity;
  engine::Ref<engine::Behaviour> component;
  // Belongs to the owner's running routine and is needed to stop that one alone.
  engine::RoutineHandle routine;
  engine::Ref<FPSoundScript> soundScript;
  bool processing = false;
};

}  // namespace Ferrox::Runtime
