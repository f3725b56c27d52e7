/*
 * Runs the zoom as three separate routines, for field of view, weapon layer position and weapon
 * layer rotation, each easing from the current value to a target. LateUpdate toggles on the sight
 * button, and the reload events stop and resume the zoom through the same StartZoom and StopZoom.
 * _isScoping holds what the player wants and _isScopePaused whether a reload suspends it. Start
 * records the weapon layer's rest pose, because StopZoom and OnDisable return the layer to it.
 */
#include "game/gameplay/player/FPCameraZoom.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Mathf.h"
#include "engine/bus/EventBus.h"
#include "engine/input/CrossPlatformInputManager.h"
#include "engine/scene/Time.h"
#include "game/gameplay/player/FPController.h"
#include "game/gameplay/player/INC.h"

namespace Ferrox::Runtime {

using engine::Quaternion;
using engine::Vector3;

void FPCameraZoom::FindCameras() {
  // A weapon prefab cannot name the player's cameras; find them by tag.
  if (!_FPCamera.get())
    if (auto* go = engine::GameObject::FindWithTag(TNC::CAMERA))
      _FPCamera = go->GetComponent<engine::Camera>();
  if (!_FPWeaponLayer.get())
    if (auto* go = engine::GameObject::FindWithTag(TNC::CAMERA_LAYER)) _FPWeaponLayer = &go->transform();
}

void FPCameraZoom::Start() {
  FindCameras();
  if (auto* layer = _FPWeaponLayer.get()) {
    _originWeaponCamPos = layer->LocalPosition();
    _originWeaponCamQuaternion = layer->LocalRotation();
    originKnown = true;
  }
  auto& bus = engine::EventBus::Default();
  // The handlers capture a raw this, so OnDestroy has to clear the set before the object goes.
  reloadSubscriptions += bus.Subscribe(ENC::FP_WP_RELOAD_START, [this] {
    _isScopePaused = true;
    if (_isScoping) StopZoom();
  });
  reloadSubscriptions += bus.Subscribe(ENC::FP_WP_RELOAD_END, [this] {
    // Reads the wish as it stands now: a sight press during the reload flips _isScoping without
    // moving anything, so the zoom resumes only if it is still wanted.
    if (_isScopePaused && _isScoping) StartZoom();
    _isScopePaused = false;
  });
}

void FPCameraZoom::OnDestroy() { reloadSubscriptions.Clear(); }

void FPCameraZoom::OnEnable() {
  if (scopeButton.get()) Show(scopeButton.get(), zoomWeaponCameraTransform.get() != nullptr);
}

void FPCameraZoom::OnDisable() {
  if (_isScopePaused || _isScoping) {
    // Put away mid-zoom: the routines die with the weapon, so give the view back at once.
    if (auto* camera = _FPCamera.get()) camera->SetFieldOfView(defaultFOVValue);
    if (auto* layer = _FPWeaponLayer.get()) {
      if (originKnown && zoomWeaponCameraTransform.get()) {
        layer->SetLocalPosition(_originWeaponCamPos);
        layer->SetLocalRotation(_originWeaponCamQuaternion);
      }
      if (scope.get()) layer->gameObject().SetActive(true);
    }
    Show(scope.get(), false);
    Show(cancelScopeButton.get(), false);
    // Goes through the setter so that listeners such as FPController hear that scoping ended; with
    // a stale true it would keep refusing sprint and jump.
    SetIsScoping(false);
    _isScopePaused = false;
  }
}

void FPCameraZoom::SetIsScoping(bool value) {
  if (value == _isScoping) return;
  _isScoping = value;
  engine::EventBus::Default().Publish(ENC::FP_WP_ZOOM_TOGGLED, value);
}

void FPCameraZoom::LateUpdate() {
  if (!engine::CrossPlatformInputManager::GetButtonDown(INC::SIGHT)) return;
  if (!_isScopePaused) {
    if (_isScoping)
      StopZoom();
    else
      StartZoom();
  }
  SetIsScoping(!_isScoping);
}

void FPCameraZoom::Show(engine::GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

void FPCameraZoom::StopRoutines() {
  StopRoutine(fovRoutine);
  StopRoutine(positionRoutine);
  StopRoutine(rotationRoutine);
}

void FPCameraZoom::StartZoom() {
  FindCameras();
  // Running routines ease the same values towards the old target and would fight the new ones.
  StopRoutines();
  // The sprint kick writes the same field of view: it would hold the zoom near the middle.
  if (auto* camera = _FPCamera.get())
    if (auto* controller = camera->GetComponentInParent<FPController>()) controller->StopFovKick();
  Show(scope.get(), true);
  Show(cancelScopeButton.get(), true);
  if (scope.get())
    if (auto* layer = _FPWeaponLayer.get()) layer->gameObject().SetActive(false);
  if (auto* pose = zoomWeaponCameraTransform.get()) {
    positionRoutine = StartRoutine(ZoomPositionProcessing(pose->LocalPosition()));
    rotationRoutine = StartRoutine(ZoomRotationProcessing(pose->LocalRotation()));
  }
  fovRoutine = StartRoutine(ZoomProcessing(zoomFOVValue));
}

void FPCameraZoom::StopZoom() {
  StopRoutines();
  Show(scope.get(), false);
  Show(cancelScopeButton.get(), false);
  if (scope.get())
    if (auto* layer = _FPWeaponLayer.get()) layer->gameObject().SetActive(true);
  // The return needs both an aiming pose, without which the layer was not moved, and a recorded
  // rest pose to go back to.
  if (zoomWeaponCameraTransform.get() && originKnown) {
    positionRoutine = StartRoutine(ZoomPositionProcessing(_originWeaponCamPos));
    rotationRoutine = StartRoutine(ZoomRotationProcessing(_originWeaponCamQuaternion));
  }
  fovRoutine = StartRoutine(ZoomProcessing(defaultFOVValue));
}

// Eases from the camera's present value each frame, so a zoom reversed halfway turns round without
// a jump. The kFovDone cut-off ends the approach close to the target; a camera that disappears
// also ends the loop.
engine::Routine FPCameraZoom::ZoomProcessing(float targetFOV) {
  while (auto* camera = _FPCamera.get()) {
    float fov =
        engine::Mathf::SmoothStep(camera->FieldOfView(), targetFOV, speed * engine::Time::DeltaTime());
    camera->SetFieldOfView(fov);
    if (std::abs(fov - targetFOV) < kFovDone) break;
    co_await engine::Wait::NextFrame();
  }
  fovRoutine.Reset();
}

engine::Routine FPCameraZoom::ZoomPositionProcessing(Vector3 tartgetPos) {
  while (auto* layer = _FPWeaponLayer.get()) {
    layer->SetLocalPosition(
        Vector3::Slerp(layer->LocalPosition(), tartgetPos, speed * engine::Time::DeltaTime()));
    if (Vector3::Distance(layer->LocalPosition(), tartgetPos) < kPositionDone) break;
    co_await engine::Wait::NextFrame();
  }
  positionRoutine.Reset();
}

engine::Routine FPCameraZoom::ZoomRotationProcessing(Quaternion tartgetRot) {
  while (auto* layer = _FPWeaponLayer.get()) {
    layer->SetLocalRotation(
        Quaternion::Slerp(layer->LocalRotation(), tartgetRot, speed * engine::Time::DeltaTime()));
    // q and -q are the same rotation, hence abs, and rounding may push the dot product above 1,
    // where acos gives NaN. The angle is twice the acos: a dot of 0.7071 means 90 degrees.
    // Anything above 0.999999, about 0.16 degrees apart, counts as arrived.
    float dot = std::min(std::abs(Quaternion::Dot(layer->LocalRotation(), tartgetRot)), 1.0f);
    float angle = dot > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(dot) * engine::Mathf::Rad2Deg;
    if (angle < kAngleDone) break;
    co_await engine::Wait::NextFrame();
  }
  rotationRoutine.Reset();
}

}  // namespace Ferrox::Runtime
