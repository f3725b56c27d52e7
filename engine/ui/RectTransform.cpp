/*
 * Keeps the anchored position and the transform's local x/y in step. `written` holds the x/y last
 * agreed on, so a transform that differs from it was moved from outside, and Sync adopts that
 * move; otherwise Sync pushes the anchored position out again. Setters that reshape the rectangle
 * go through Change, which syncs the subtree before and after the edit. Sizes aren't stored:
 * Rect() derives them from the parent chain on demand.
 */
#include "engine/ui/RectTransform.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {
bool SameXY(const Vector3& p, const Vector2& q) { return p.x == q.x && p.y == q.y; }
}  // namespace

RectTransform* RectTransform::ParentRect() const {
  Transform* parent = transform().Parent();
  return parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
}

engine::Rect RectTransform::ParentRectArea() const {
  RectTransform* parent = ParentRect();
  return parent ? parent->Rect() : engine::Rect{};
}

// The point `anchored` is measured from, in the parent's local space. With a parent 200 wide and
// pivot 0.5, p.x is -100; anchors 0.25 and 0.75 with pivot 0.5 give -100 + 200 * 0.5 = 0.
Vector2 RectTransform::AnchorReference() const {
  engine::Rect p = ParentRectArea();
  return {p.x + p.width * Mathf::LerpUnclamped(anchorMin.x, anchorMax.x, pivot.x),
          p.y + p.height * Mathf::LerpUnclamped(anchorMin.y, anchorMax.y, pivot.y)};
}

void RectTransform::Push() const {
  Transform& t = transform();
  Vector2 at = AnchorReference() + anchored;
  Vector3 lp = t.LocalPosition();
  // Leaves the transform alone when it is already in place, and keeps its z, which anchors don't
  // govern.
  if (!hasWritten || !SameXY(lp, at)) t.SetLocalPosition({at.x, at.y, lp.z});
  written = at;
  hasWritten = true;
}

void RectTransform::Adopt() const {
  Vector3 lp = transform().LocalPosition();
  anchored = Vector2{lp.x, lp.y} - AnchorReference();
  written = {lp.x, lp.y};
  hasWritten = true;
}

void RectTransform::Sync() const {
  // Before the first write there is nothing to compare with, so the anchored position wins over
  // the transform's.
  if (!hasWritten) return Push();
  // Someone moved the transform itself: that is the new anchored position.
  if (!SameXY(transform().LocalPosition(), written)) return Adopt();
  // The transform wasn't moved, but the parent's rectangle may have changed and the reference
  // point with it.
  Push();
}

// Goes down through children that have a rect transform; one without ends the descent on its
// branch.
void RectTransform::SyncChildren() const {
  Transform& t = transform();
  for (int i = 0; i < t.ChildCount(); ++i)
    if (auto* child = t.GetChild(i)->gameObject().GetComponent<RectTransform>()) {
      child->Sync();
      child->SyncChildren();
    }
}

template <class F>
void RectTransform::Change(F change) {
  Sync();
  // Children must adopt outside moves while this rectangle still has its old size and pivot;
  // measured against the new ones, their anchored positions would come out wrong.
  SyncChildren();
  change();
  Push();
  SyncChildren();
}

void RectTransform::Awake() { Sync(); }

void RectTransform::OnCloned(const Component& source) {
  // A copy's transform starts at the source's local position, in line with the anchors exactly when
  // the source's is: a copy moved before it wakes keeps that move.
  const auto& from = static_cast<const RectTransform&>(source);
  written = from.written;
  hasWritten = from.hasWritten;
}

void RectTransform::OnTransformParentChanged(bool worldPositionStays) {
  // Staying where it is, its place in the new parent is the new anchored position; otherwise it
  // keeps its anchored position, now in the new parent.
  if (worldPositionStays)
    Adopt();
  else
    Push();
  SyncChildren();
}

void RectTransform::SetAnchorMin(const Vector2& value) {
  Change([&] { anchorMin = value; });
}
void RectTransform::SetAnchorMax(const Vector2& value) {
  Change([&] { anchorMax = value; });
}
void RectTransform::SetPivot(const Vector2& value) {
  Change([&] { pivot = value; });
}
void RectTransform::SetSizeDelta(const Vector2& value) {
  Change([&] { sizeDelta = value; });
}
void RectTransform::SetAnchorsAndPivot(const Vector2& min, const Vector2& max, const Vector2& pivotValue) {
  Change([&] {
    anchorMin = min;
    anchorMax = max;
    pivot = pivotValue;
  });
}

Vector2 RectTransform::AnchoredPosition() const {
  Sync();
  return anchored;
}
void RectTransform::SetAnchoredPosition(const Vector2& value) {
  // Adopting first refreshes `written`, so the old move isn't taken for a new one later. Children
  // need no sync: their reference depends on this rectangle's size and pivot, not on its place.
  Sync();
  anchored = value;
  Push();
}
Vector3 RectTransform::AnchoredPosition3D() const {
  Vector2 a = AnchoredPosition();
  return {a.x, a.y, transform().LocalPosition().z};
}
void RectTransform::SetAnchoredPosition3D(const Vector3& value) {
  SetAnchoredPosition({value.x, value.y});
  Vector3 lp = transform().LocalPosition();
  // Changing z alone leaves x/y equal to `written`, so Sync won't see an outside move.
  if (lp.z != value.z) transform().SetLocalPosition({lp.x, lp.y, value.z});
}

Vector2 RectTransform::OffsetMin() const {
  Vector2 a = AnchoredPosition();
  return a - Vector2::Scale(sizeDelta, pivot);
}
void RectTransform::SetOffsetMin(const Vector2& value) {
  Vector2 delta = value - OffsetMin();
  // Moves one corner and keeps the opposite one. Size 100, pivot 0.5, anchored 0 has its minimum
  // at -50; asking for -30 gives delta 20, size 80 and anchored 10, so the maximum stays at 50.
  Change([&] {
    sizeDelta -= delta;
    anchored += Vector2::Scale(delta, Vector2::one - pivot);
  });
}
Vector2 RectTransform::OffsetMax() const {
  Vector2 a = AnchoredPosition();
  return a + Vector2::Scale(sizeDelta, Vector2::one - pivot);
}
void RectTransform::SetOffsetMax(const Vector2& value) {
  Vector2 delta = value - OffsetMax();
  Change([&] {
    sizeDelta += delta;
    anchored += Vector2::Scale(delta, pivot);
  });
}

engine::Rect RectTransform::Rect() const {
  engine::Rect p = ParentRectArea();
  // The anchors' span of the parent plus the size delta: anchors 0 and 1 in a parent 200 wide with
  // delta -20 give 180.
  float w = p.width * (anchorMax.x - anchorMin.x) + sizeDelta.x;
  float h = p.height * (anchorMax.y - anchorMin.y) + sizeDelta.y;
  return {-pivot.x * w, -pivot.y * h, w, h};
}

void RectTransform::GetLocalCorners(Vector3 (&out)[4]) const {
  engine::Rect r = Rect();
  out[0] = {r.XMin(), r.YMin(), 0};
  out[1] = {r.XMin(), r.YMax(), 0};
  out[2] = {r.XMax(), r.YMax(), 0};
  out[3] = {r.XMax(), r.YMin(), 0};
}

void RectTransform::GetWorldCorners(Vector3 (&out)[4]) const {
  Sync();
  GetLocalCorners(out);
  const Matrix4x4& m = transform().LocalToWorldMatrix();
  for (auto& c : out) c = m.MultiplyPoint3x4(c);
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
  Vector3 c[4];
  GetLocalCorners(c);
  return {c[0], c[1], c[2], c[3]};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
  Vector3 c[4];
  GetWorldCorners(c);
  return {c[0], c[1], c[2], c[3]};
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  int i = axis == Axis::Horizontal ? 0 : 1;
  engine::Rect p = ParentRectArea();
  float parentSize = i == 0 ? p.width : p.height;
  // Solves Rect()'s size formula for the delta: size 150 with anchors 0 and 1 in a parent of 200
  // needs -50.
  Change([&] { sizeDelta[i] = size - parentSize * (anchorMax[i] - anchorMin[i]); });
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  int i = edge == Edge::Top || edge == Edge::Bottom ? 1 : 0;
  bool far = edge == Edge::Top || edge == Edge::Right;
  Change([&] {
    anchorMin[i] = anchorMax[i] = far ? 1.0f : 0.0f;
    sizeDelta[i] = size;
    // Places the pivot so that the near side lies `inset` inside the edge. Right edge, inset 10,
    // size 50, pivot 0.5: anchored is -35, and the rectangle spans -60 to -10 from that edge.
    anchored[i] = far ? -inset - size * (1 - pivot[i]) : inset + size * pivot[i];
  });
}

}  // namespace engine
