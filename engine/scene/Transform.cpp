/*
 * Keeps each object's local pose as the stored truth and derives the world pose from it on demand.
 * Setters convert world values into the parent's space, write the local fields and call
 * Invalidate, which marks the whole subtree stale; the next read goes through UpdateWorld, which
 * refreshes the parent chain first. The hierarchy is a tree of owning child lists with raw parent
 * pointers, and AdoptChild and ReleaseChild move ownership between them. Those two leave cached
 * poses, scene pointers and activation to their callers, so SetParent and AddChild finish these
 * steps in a set order.
 */
#include "engine/scene/Transform.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

namespace engine {

Transform::Transform() = default;
Transform::~Transform() = default;

// Goes down the whole subtree even where a child is already dirty, because the changed flag and
// version must reach every descendant. Moving an object with two leaf children raises poseEpoch by
// 3 and each of the three poseVersions by 1.
void Transform::Invalidate() {
  ++poseEpoch;
  worldDirty = true;
  hasChanged = true;
  ++poseVersion;
  for (auto& child : children) child->transform().Invalidate();
}

// Reading a child brings its ancestors up to date first, so a clean transform has clean ancestors.
// Rotation is composed separately from the matrix, which also carries scale.
void Transform::UpdateWorld() const {
  if (!worldDirty) return;
  Matrix4x4 local = Matrix4x4::TRS(localPosition, localRotation, localScale);
  if (parent) {
    worldMatrix = parent->LocalToWorldMatrix() * local;
    worldRotation = parent->Rotation() * localRotation;
  } else {
    worldMatrix = local;
    worldRotation = localRotation;
  }
  worldDirty = false;
}

const Matrix4x4& Transform::LocalToWorldMatrix() const {
  UpdateWorld();
  return worldMatrix;
}

Vector3 Transform::Position() const {
  UpdateWorld();
  return worldMatrix.GetPosition();
}

// Stores the point in the parent's space: under an unrotated parent at (10, 0, 0) with scale 2,
// world (14, 0, 0) becomes local (2, 0, 0).
void Transform::SetPosition(const Vector3& value) {
  localPosition = parent ? parent->InverseTransformPoint(value) : value;
  Invalidate();
}

Quaternion Transform::Rotation() const {
  UpdateWorld();
  return worldRotation;
}

// World rotation is parent * local, so the parent's inverse goes on the left. Normalizing keeps
// rounding errors from building up over repeated turns.
void Transform::SetRotation(const Quaternion& value) {
  localRotation = parent ? Quaternion::Inverse(parent->Rotation()) * value : value;
  localRotation = localRotation.Normalized();
  Invalidate();
}

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
  SetRotation(rotation);
  SetPosition(position);
}

// Multiplies the scales axis by axis up the chain and ignores rotations between them: x scale 3
// under x scale 2 gives 6.
Vector3 Transform::LossyScale() const {
  return parent ? Vector3::Scale(parent->LossyScale(), localScale) : localScale;
}

void Transform::SetLocalPosition(const Vector3& value) {
  localPosition = value;
  Invalidate();
}

void Transform::SetLocalRotation(const Quaternion& value) {
  localRotation = value.Normalized();
  Invalidate();
}

void Transform::SetLocalScale(const Vector3& value) {
  localScale = value;
  Invalidate();
}

void Transform::SetLocalPose(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
  localPosition = position;
  localRotation = rotation.Normalized();
  localScale = scale;
  Invalidate();
}

Vector3 Transform::TransformPoint(const Vector3& p) const { return LocalToWorldMatrix().MultiplyPoint3x4(p); }

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
  return LocalToWorldMatrix().Inverse().MultiplyPoint3x4(p);
}

Vector3 Transform::TransformVector(const Vector3& v) const { return LocalToWorldMatrix().MultiplyVector(v); }

Vector3 Transform::InverseTransformVector(const Vector3& v) const {
  return LocalToWorldMatrix().Inverse().MultiplyVector(v);
}

// In Self space the delta is rotated but not scaled, so its length is in world units even under a
// scaled parent.
void Transform::Translate(const Vector3& delta, Space relativeTo) {
  SetPosition(Position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}

// Multiplying on the right turns about the object's own axes; multiplying the world rotation on
// the left turns about the world's.
void Transform::Rotate(const Vector3& eulerDegrees, Space relativeTo) {
  Quaternion q = Quaternion::Euler(eulerDegrees);
  if (relativeTo == Space::Self)
    SetLocalRotation(localRotation * q);
  else
    SetRotation(q * Rotation());
}

void Transform::Rotate(const Vector3& axis, float degrees, Space relativeTo) {
  if (relativeTo == Space::Self)
    SetLocalRotation(localRotation * Quaternion::AngleAxis(degrees, axis));
  else
    SetRotation(Quaternion::AngleAxis(degrees, axis) * Rotation());
}

// Turns the orientation and swings the offset from the pivot by the same rotation. Half a turn
// about the up axis through the origin takes (1, 0, 0) to (-1, 0, 0).
void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
  Quaternion q = Quaternion::AngleAxis(degrees, axis);
  Vector3 p = Position();
  SetRotation(q * Rotation());
  SetPosition(point + q * (p - point));
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
  Vector3 forward = target - Position();
  // A target closer than about 1e-6 units gives no usable direction, so the rotation stays as it
  // is.
  if (forward.SqrMagnitude() < 1e-12f) return;
  SetRotation(Quaternion::LookRotation(forward, worldUp));
}

Transform& Transform::Root() {
  Transform* t = this;
  while (t->parent) t = t->parent;
  return *t;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= ChildCount()) {
    Log::Error("Transform child out of bounds: {} of {} on '{}'", index, ChildCount(), Name());
    return nullptr;
  }
  return &children[static_cast<size_t>(index)]->transform();
}

int Transform::GetSiblingIndex() const {
  const auto& list = parent                    ? parent->children
                     : gameObject().GetScene() ? gameObject().GetScene()->roots
                                               : children;  // detached: 0
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == &gameObject()) return static_cast<int>(i);
  return 0;
}

void Transform::SetSiblingIndex(int index) {
  Scene* scene = gameObject().GetScene();
  auto* list = parent ? &parent->children : scene ? &scene->roots : nullptr;
  if (!list) return;
  auto it = std::find_if(list->begin(), list->end(), [&](const auto& p) { return p.get() == &gameObject(); });
  if (it == list->end()) return;
  auto self = std::move(*it);
  list->erase(it);
  // The clamp comes after the erase, so the index counts positions among the remaining siblings.
  // Moving A to 2 in {A, B, C} leaves {B, C} and then inserts at the end, giving {B, C, A}.
  index = std::clamp(index, 0, static_cast<int>(list->size()));
  list->insert(list->begin() + index, std::move(self));
}

// The huge index is clamped to the list's end.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent)
    if (t == &other) return true;
  return false;
}

// Takes the first child with a matching name at each level and doesn't backtrack: if two children
// are called "Arm" and only the second has a "Hand", "Arm/Hand" gives null. An empty path gives
// this transform itself.
Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // Empty parts are skipped, so "/Arm//Hand" finds the same object as "Arm/Hand".
    if (part.empty()) continue;
    const Transform* next = nullptr;
    for (auto& child : current->children)
      if (child->Name() == part) {
        next = &child->transform();
        break;
      }
    if (!next) return nullptr;
    current = next;
  }
  return const_cast<Transform*>(current);
}

// An index out of range, such as the -1 passed by callers here, appends. The caller must still set
// the scene and invalidate the cached pose.
void Transform::AdoptChild(std::unique_ptr<GameObject> child, int index) {
  Transform& t = child->transform();
  t.parent = this;
  if (index < 0 || index > ChildCount())
    children.push_back(std::move(child));
  else
    children.insert(children.begin() + index, std::move(child));
}

std::unique_ptr<GameObject> Transform::ReleaseChild(GameObject* child) {
  auto it = std::find_if(children.rbegin(), children.rend(), [&](const auto& p) { return p.get() == child; });
  if (it == children.rend()) return nullptr;
  auto owned = std::move(*it);
  // A reverse iterator's base is one element further on, so the next one's base is the found
  // element itself: for B in {A, B, C}, it.base() is C and std::next(it).base() is B.
  children.erase(std::next(it).base());
  owned->transform().parent = nullptr;
  return owned;
}

namespace {
void SetSceneRecursive(GameObject& object, Scene* scene, void (*setter)(GameObject&, Scene*)) {
  setter(object, scene);
  for (int i = 0; i < object.transform().ChildCount(); ++i)
    SetSceneRecursive(object.transform().GetChild(i)->gameObject(), scene, setter);
}
}  // namespace

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent) return;
  GameObject& self = gameObject();
  // IsChildOf is true for the object itself, so this also refuses making it its own parent. A
  // cycle would make walks such as Root and Invalidate endless.
  if (newParent && newParent->IsChildOf(*this)) {
    Log::Error("Cannot parent '{}' under its own descendant '{}'", Name(), newParent->Name());
    return;
  }
  Scene* oldScene = self.GetScene();
  if (!parent && !oldScene) {
    Log::Error("Cannot reparent '{}': it belongs to no scene", Name());
    return;
  }
  if (newParent && !newParent->gameObject().GetScene()) {
    Log::Error("Cannot parent '{}' under '{}', which belongs to no scene", Name(), newParent->Name());
    return;
  }
  // The world pose must be read before the release below clears the parent pointer, which
  // LossyScale and a stale matrix depend on.
  Vector3 position = Position();
  Quaternion rotation = Rotation();
  Vector3 scale = LossyScale();

  std::unique_ptr<GameObject> owned = parent ? parent->ReleaseChild(&self) : oldScene->ReleaseRoot(&self);
  Scene* newScene = newParent ? newParent->gameObject().GetScene() : oldScene;
  if (newParent)
    newParent->AdoptChild(std::move(owned), -1);
  else
    newScene->AddRoot(std::move(owned));
  if (newScene != oldScene) SetSceneRecursive(self, newScene, [](GameObject& g, Scene* s) { g.scene = s; });

  if (worldPositionStays) {
    // By now this is the new parent. The scale is divided per axis, so world 6 under parent scale
    // 2 becomes 3, and an axis the parent has flattened to 0 gets 0 instead of a division by zero.
    if (parent) {
      localPosition = parent->InverseTransformPoint(position);
      localRotation = (Quaternion::Inverse(parent->Rotation()) * rotation).Normalized();
      Vector3 ps = parent->LossyScale();
      auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
      localScale = {div(scale.x, ps.x), div(scale.y, ps.y), div(scale.z, ps.z)};
    } else {
      localPosition = position;
      localRotation = rotation;
      localScale = scale;
    }
  }
  // Needed even when the local pose is kept, since the same local values mean another world pose
  // under another parent. Activation is refreshed last, after pose, parent and scene are settled.
  Invalidate();
  self.NotifyParentChanged(worldPositionStays);
  self.RefreshActive();
}

GameObject& Transform::AddChild(std::unique_ptr<GameObject> child, bool worldPositionStays) {
  GameObject& g = *child;
  Vector3 position = g.transform().Position();
  Quaternion rotation = g.transform().Rotation();
  AdoptChild(std::move(child), -1);
  if (Scene* scene = gameObject().GetScene(); scene != g.GetScene()) World::SetSceneTree(g, scene);
  // Position and rotation are restored here, while the child's local scale stays as it was and now
  // combines with this object's scale.
  if (worldPositionStays) {
    g.transform().SetPosition(position);
    g.transform().SetRotation(rotation);
  }
  // The reads at the top may have cached a matrix computed without a parent, so it has to be
  // dropped even when the local pose is kept.
  g.transform().Invalidate();
  g.NotifyParentChanged(worldPositionStays);
  g.RefreshActive();
  return g;
}

void Transform::DetachChildren() {
  while (!children.empty()) children.back()->transform().SetParent(nullptr, true);
}

}  // namespace engine
