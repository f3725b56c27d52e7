#pragma once
// Mouse (or look pad, or right stick) look: yaw turns the player, pitch turns the camera. Targets
// accumulate as quaternions; a pending rotation (aim assist) contributes its yaw in frames without
// look input.
#include "engine/base/Quaternion.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace Ferrox::Runtime {

class FPCameraLook {
 public:
  virtual ~FPCameraLook() = default;

  virtual void Initialize(engine::Transform* player, engine::Transform* camera);
  virtual void RotationHandler();
  virtual void UpdateCursorLock();
  virtual void InternalLockUpdate() {}
  virtual engine::Quaternion ClampRotation(engine::Quaternion q) const;

  // Locked: the cursor is captured and hidden (relative mouse mode); otherwise free and shown.
  void SetCursorLock(bool value);
  void SetTargetRot(const engine::Quaternion& q) { targetRot = q; }
  void SetTarget(engine::Transform* value) { lookat = value; }

  float GetSensitivityByX() const { return xSensitivity; }
  void SetSensitivityByX(float v) { xSensitivity = v; }
  float GetSensitivityByY() const { return ySensitivity; }
  void SetSensitivityByY(float v) { ySensitivity = v; }
  float GetMinimumX() const { return minimumX; }
  void SetMinimumX(float v) { minimumX = v; }
  float GetMaximumX() const { return maximumX; }
  void SetMaximumX(float v) { maximumX = v; }
  float GetMinimumY() const { return minimumY; }
  void SetMinimumY(float v) { minimumY = v; }
  float GetMaximumY() const { return maximumY; }
  void SetMaximumY(float v) { maximumY = v; }
  float GetSmoothTime() const { return smoothTime; }
  void SetSmoothTime(float v) { smoothTime = v; }
  bool VerticalRotationClamped() const { return clampVerticalRotation; }
  void ClampVerticalRotation(bool v) { clampVerticalRotation = v; }
  bool HorizontalRotationClamped() const { return clampHorizontalRotation; }
  void ClampHorizontalRotation(bool v) { clampHorizontalRotation = v; }
  bool GetSmooth() const { return smooth; }
  void SetSmooth(bool v) { smooth = v; }
  bool GetLockCursor() const { return lockCursor; }
  void SetLockCursor(bool v) { lockCursor = v; }
  bool CursorIsLocked() const { return m_cursorIsLocked; }
  engine::Transform* GetPlayer() const { return player.get(); }
  engine::Transform* GetCamera() const { return camera.get(); }
  const engine::Quaternion& GetPlayerTargetRot() const { return m_PlayerTargetRot; }
  void SetPlayerTargetRot(const engine::Quaternion& q) { m_PlayerTargetRot = q; }
  const engine::Quaternion& GetCameraTargetRot() const { return m_CameraTargetRot; }
  void SetCameraTargetRot(const engine::Quaternion& q) { m_CameraTargetRot = q; }
  const engine::Quaternion& GetTargetRot() const { return targetRot; }

  // Re-reads both targets from the current poses (after a teleport or respawn).
  void ResetTargets();

  template <class V>
  void Fields(V& v) {
    v("xSensitivity", xSensitivity);
    v("ySensitivity", ySensitivity);
    v("minimumX", minimumX);
    v("maximumX", maximumX);
    v("minimumY", minimumY);
    v("maximumY", maximumY);
    v("smoothTime", smoothTime);
    v("clampVerticalRotation", clampVerticalRotation);
    v("clampHorizontalRotation", clampHorizontalRotation);
    v("smooth", smooth);
    v("lockCursor", lockCursor);
  }

 private:
  float xSensitivity = 2;
  float ySensitivity = 2;
  float minimumX = -90, maximumX = 90;  // pitch limits, degrees
  float minimumY = -90, maximumY = 90;  // limits of the camera's own yaw, degrees
  float smoothTime = 15;                // slerp rate per second
  bool clampVerticalRotation = true;
  bool clampHorizontalRotation = false;
  bool smooth = false;
  bool lockCursor = true;
  bool m_cursorIsLocked = true;
  engine::Ref<engine::Transform> player;
  engine::Ref<engine::Transform> camera;
  engine::Quaternion m_PlayerTargetRot = engine::Quaternion::identity;
  engine::Quaternion m_CameraTargetRot = engine::Quaternion::identity;
  engine::Quaternion targetRot = engine::Quaternion::identity;
  engine::Ref<engine::Transform> lookat;  // stored only
};

}  // namespace Ferrox::Runtime
