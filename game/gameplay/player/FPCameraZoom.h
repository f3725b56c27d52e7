#pragma once
// A weapon's sight zoom: narrows the camera's field of view, moves the weapon camera into the
// aiming pose, shows the scope overlay. A reload pauses it; the zoom state after the reload
// follows the player's wish. Every change of the wish is announced on the bus ("fwztg").
#include "engine/base/Event.h"
#include "engine/base/Quaternion.h"
#include "engine/base/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Transform.h"

namespace Ferrox::Runtime {

class FPCameraZoom : public engine::Behaviour {
 public:
  bool IsScoping() const { return _isScoping; }
  bool IsScopePaused() const { return _isScopePaused; }

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void LateUpdate() override;
  // Also called by the firearm in snipe mode and on a weapon switch; these leave IsScoping alone.
  virtual void StartZoom();
  virtual void StopZoom();

  engine::Camera* GetFPCamera() const { return _FPCamera.get(); }
  void SetFPCamera(engine::Camera* v) { _FPCamera = v; }
  engine::Transform* GetFPWeaponLayer() const { return _FPWeaponLayer.get(); }
  void SetFPWeaponLayer(engine::Transform* v) { _FPWeaponLayer = v; }
  float GetZoomFOVValue() const { return zoomFOVValue; }
  void SetZoomFOVValue(float v) { zoomFOVValue = v; }
  float GetDefaultFOVValue() const { return defaultFOVValue; }
  void SetDefaultFOVValue(float v) { defaultFOVValue = v; }
  float GetSpeed() const { return speed; }
  void SetSpeed(float v) { speed = v; }
  engine::Transform* GetZoomWeaponCameraTransform() const { return zoomWeaponCameraTransform.get(); }
  void SetZoomWeaponCameraTransform(engine::Transform* v) { zoomWeaponCameraTransform = v; }
  engine::GameObject* GetScope() const { return scope.get(); }
  void SetScope(engine::GameObject* v) { scope = v; }
  engine::GameObject* GetScopeButton() const { return scopeButton.get(); }
  void SetScopeButton(engine::GameObject* v) { scopeButton = v; }
  engine::GameObject* GetCancelScopeButton() const { return cancelScopeButton.get(); }
  void SetCancelScopeButton(engine::GameObject* v) { cancelScopeButton = v; }

  template <class V>
  void Fields(V& v) {
    v("_FPCamera", _FPCamera);
    v("_FPWeaponLayer", _FPWeaponLayer);
    v("zoomFOVValue", zoomFOVValue);
    v("zoomWeaponCameraTransform", zoomWeaponCameraTransform);
    v("defaultFOVValue", defaultFOVValue);
    v("speed", speed);
    v("scopeButton", scopeButton);
    v("scope", scope);
    v("cancelScopeButton", cancelScopeButton);
  }

  static constexpr float kFovDone = 0.01f;         // degrees
  static constexpr float kPositionDone = 0.0001f;  // m
  static constexpr float kAngleDone = 0.01f;       // degrees

 protected:
  virtual engine::Routine ZoomProcessing(float targetFOV);
  virtual engine::Routine ZoomPositionProcessing(engine::Vector3 tartgetPos);
  virtual engine::Routine ZoomRotationProcessing(engine::Quaternion tartgetRot);

 private:
  void SetIsScoping(bool value);
  void FindCameras();
  void StopRoutines();
  static void Show(engine::GameObject* object, bool shown);

  engine::Ref<engine::Camera> _FPCamera;
  engine::Ref<engine::Transform> _FPWeaponLayer;
  float zoomFOVValue = 50;                                   // degrees
  engine::Ref<engine::Transform> zoomWeaponCameraTransform;  // aiming pose of the weapon camera
  float defaultFOVValue = 60;                                // degrees
  float speed = 10;                                          // smoothing rate per second
  engine::Ref<engine::GameObject> scopeButton;
  engine::Ref<engine::GameObject> scope;
  engine::Ref<engine::GameObject> cancelScopeButton;
  bool _isScoping = false;
  bool _isScopePaused = false;
  engine::RoutineHandle fovRoutine, positionRoutine, rotationRoutine;
  engine::Vector3 _originWeaponCamPos;
  engine::Quaternion _originWeaponCamQuaternion = engine::Quaternion::identity;
  bool originKnown = false;
  engine::SubscriptionSet reloadSubscriptions;
};

}  // namespace Ferrox::Runtime
