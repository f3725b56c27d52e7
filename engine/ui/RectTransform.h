#pragma once
// The rectangle of a UI object, positioned by anchors in its parent's rectangle. It drives the
// object's Transform: the transform's local position is the anchor reference point plus the
// anchored position, and rotation and scale stay on the transform. A local position written
// straight to the transform is read back as a new anchored position.
#include <array>

#include "engine/base/Rect.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {

class RectTransform : public Component {
 public:
  enum class Axis { Horizontal, Vertical };
  enum class Edge { Left, Right, Top, Bottom };

  const Vector2& AnchorMin() const { return anchorMin; }
  void SetAnchorMin(const Vector2& value);
  const Vector2& AnchorMax() const { return anchorMax; }
  void SetAnchorMax(const Vector2& value);
  const Vector2& Pivot() const { return pivot; }
  // Keeps the anchored position, so the rectangle moves around the new pivot.
  void SetPivot(const Vector2& value);
  Vector2 AnchoredPosition() const;
  void SetAnchoredPosition(const Vector2& value);
  Vector3 AnchoredPosition3D() const;
  void SetAnchoredPosition3D(const Vector3& value);
  const Vector2& SizeDelta() const { return sizeDelta; }
  void SetSizeDelta(const Vector2& value);
  // Lower left and upper right corners relative to the anchors.
  Vector2 OffsetMin() const;
  void SetOffsetMin(const Vector2& value);
  Vector2 OffsetMax() const;
  void SetOffsetMax(const Vector2& value);

  // In local space, relative to the pivot.
  engine::Rect Rect() const;
  // Bottom left, top left, top right, bottom right.
  std::array<Vector3, 4> GetLocalCorners() const;
  std::array<Vector3, 4> GetWorldCorners() const;
  void GetLocalCorners(Vector3 (&out)[4]) const;
  void GetWorldCorners(Vector3 (&out)[4]) const;

  void SetSizeWithCurrentAnchors(Axis axis, float size);
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

  // The parent's rect transform, or null at a root.
  RectTransform* ParentRect() const;
  // The rectangle the anchors refer to (the parent's Rect(), empty at a root).
  engine::Rect ParentRectArea() const;
  // Anchors set and the size recomputed; called by layout code that drives children.
  void SetAnchorsAndPivot(const Vector2& min, const Vector2& max, const Vector2& pivotValue);
  // Brings the transform in line with the anchors (after a parent's rectangle changed).
  void Sync() const;

  void Awake() override;
  void OnCloned(const Component& source) override;
  void OnTransformParentChanged(bool worldPositionStays) override;

  template <class V>
  void Fields(V& v) {
    v("anchorMin", anchorMin);
    v("anchorMax", anchorMax);
    v("pivot", pivot);
    v("anchoredPosition", anchored);
    v("sizeDelta", sizeDelta);
  }

 private:
  Vector2 AnchorReference() const;
  void Push() const;
  // Takes the transform's local position as the anchored position.
  void Adopt() const;
  // Syncs this subtree, applies `change`, then lets the subtree follow.
  template <class F>
  void Change(F change);
  void SyncChildren() const;

  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  mutable Vector2 anchored;
  Vector2 sizeDelta{100, 100};
  mutable Vector2 written;  // the local x/y last written to the transform
  mutable bool hasWritten = false;
};

}  // namespace engine
