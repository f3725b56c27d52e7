#pragma once
// Position, rotation and scale of a game object, and its place in the hierarchy. The transform
// owns its children's objects in sibling order.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/base/Matrix4x4.h"
#include "engine/base/Quaternion.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {

enum class Space { World, Self };

class Transform : public Component {
 public:
  Transform();
  ~Transform() override;

  // World pose.
  Vector3 Position() const;
  void SetPosition(const Vector3& value);
  Quaternion Rotation() const;
  void SetRotation(const Quaternion& value);
  Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
  void SetEulerAngles(const Vector3& degrees) { SetRotation(Quaternion::Euler(degrees)); }
  Vector3 LossyScale() const;
  void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);

  // Pose relative to the parent.
  const Vector3& LocalPosition() const { return localPosition; }
  void SetLocalPosition(const Vector3& value);
  const Quaternion& LocalRotation() const { return localRotation; }
  void SetLocalRotation(const Quaternion& value);
  Vector3 LocalEulerAngles() const { return localRotation.EulerAngles(); }
  void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }
  const Vector3& LocalScale() const { return localScale; }
  void SetLocalScale(const Vector3& value);
  void SetLocalPose(const Vector3& position, const Quaternion& rotation, const Vector3& scale);

  Vector3 Forward() const { return Rotation() * Vector3::forward; }
  Vector3 Right() const { return Rotation() * Vector3::right; }
  Vector3 Up() const { return Rotation() * Vector3::up; }
  void SetForward(const Vector3& value) { SetRotation(Quaternion::LookRotation(value)); }
  void SetUp(const Vector3& value) { SetRotation(Quaternion::FromToRotation(Vector3::up, value)); }

  const Matrix4x4& LocalToWorldMatrix() const;
  Matrix4x4 WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }

  Vector3 TransformPoint(const Vector3& p) const;
  Vector3 InverseTransformPoint(const Vector3& p) const;
  // Rotation only.
  Vector3 TransformDirection(const Vector3& d) const { return Rotation() * d; }
  Vector3 InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(Rotation()) * d; }
  // Rotation and scale.
  Vector3 TransformVector(const Vector3& v) const;
  Vector3 InverseTransformVector(const Vector3& v) const;

  void Translate(const Vector3& delta, Space relativeTo = Space::Self);
  void Rotate(const Vector3& eulerDegrees, Space relativeTo = Space::Self);
  void Rotate(const Vector3& axis, float degrees, Space relativeTo = Space::Self);
  void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
  void LookAt(const Vector3& target, const Vector3& worldUp = Vector3::up);
  void LookAt(const Transform& target, const Vector3& worldUp = Vector3::up) {
    LookAt(target.Position(), worldUp);
  }

  // Hierarchy.
  Transform* Parent() const { return parent; }
  // Keeping the world pose by default; with false the local pose is kept.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  Transform& Root();
  int ChildCount() const { return static_cast<int>(children.size()); }
  Transform* GetChild(int index) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  bool IsChildOf(const Transform& other) const;  // true for itself, as the familiar model has it
  // Finds a descendant by a slash-separated path of names ("Arm/Hand"); inactive ones too.
  Transform* Find(std::string_view path) const;
  void DetachChildren();
  // Takes a detached tree (from GameObject::CreateDetached) as the last child; it joins this
  // object's scene, if any, and activates with it. Builds templates in code.
  GameObject& AddChild(std::unique_ptr<GameObject> child, bool worldPositionStays = false);

  // Set by any change of this pose or an ancestor's; cleared by whoever consumes it (physics).
  bool HasChanged() const { return hasChanged; }
  void SetHasChanged(bool value) { hasChanged = value; }
  // Raised counter of pose changes, for consumers that cannot clear the shared flag.
  uint64_t PoseVersion() const { return poseVersion; }
  // Raised by every pose change of any transform in the process: a consumer that saw the same
  // value last time knows nothing moved anywhere.
  static uint64_t PoseEpoch() { return poseEpoch; }

  template <class V>
  void Fields(V&) {}

 private:
  friend class GameObject;
  friend class World;
  friend class Scene;
  friend class ObjectJson;

  void Invalidate();
  void UpdateWorld() const;
  void AdoptChild(std::unique_ptr<GameObject> child, int index);
  std::unique_ptr<GameObject> ReleaseChild(GameObject* child);

  Vector3 localPosition = Vector3::zero;
  Quaternion localRotation = Quaternion::identity;
  Vector3 localScale = Vector3::one;
  Transform* parent = nullptr;
  std::vector<std::unique_ptr<GameObject>> children;

  mutable Matrix4x4 worldMatrix = Matrix4x4::identity;
  mutable Quaternion worldRotation = Quaternion::identity;
  mutable bool worldDirty = true;
  bool hasChanged = true;
  uint64_t poseVersion = 0;
  static inline uint64_t poseEpoch = 0;  // main thread only
};

}  // namespace engine
