#pragma once
// A firearm's aim assist. Five times a second it looks along the camera's line for a living soldier
// hit zone on the assisted layers (the enemies' zones only, so the squad member is never a target):
// a zone right on the line marks the crosshair as tracking; otherwise, with the target-assist setting
// on, a sphere swept along the line finds the nearest visible zone in front, and the player is turned
// toward it. GoalInRange is what automatic fire waits for.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Ref.h"

namespace Ferrox::Runtime {
class IWeaponReloading;
}
namespace Ferrox::UI {
class Crosshair;
}

class FPAssassitAim : public engine::Behaviour {
 public:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  // One look along the line; the loop runs it every _aimInterval seconds.
  void Pass();

  void SetAssistedLayer(engine::LayerMask value) { _assistedLayer = value; }

  template <class V>
  void Fields(V& v) {
    v("_aimInterval", _aimInterval);
    v("_assistedTargetingTrackingRadius", _assistedTargetingTrackingRadius);
    v("_assistedTargetingTracingForward", _assistedTargetingTracingForward);
    v("_assistedDistance", _assistedDistance);
    v("_assistedLayer", _assistedLayer);
  }

 private:
  engine::Routine AimLoop();

  float _aimInterval = 0.2f;                      // s between two passes
  float _assistedTargetingTrackingRadius = 2;     // m, the sweep's radius
  float _assistedTargetingTracingForward = 0.5f;  // m in front of the camera where the line starts
  float _assistedDistance = 100;                  // m
  engine::LayerMask _assistedLayer;
  engine::RoutineHandle aimCoroutine;
  engine::Ref<Ferrox::Runtime::IWeaponReloading> weaponReloading;
  engine::Ref<Ferrox::UI::Crosshair> crosshair;
};
