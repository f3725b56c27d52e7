/*
 * Gives layout groups their shared arithmetic: which children take part, where content starts and
 * how a child is positioned. CalculateLayoutInputHorizontal must run first, as it alone fills the
 * list that Children returns. Axis 0 is horizontal and axis 1 vertical.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/LayoutRebuilder.h"

namespace engine {

RectTransform* LayoutGroup::Rect() const { return gameObject().GetComponent<RectTransform>(); }

void LayoutGroup::CalculateLayoutInputHorizontal() {
  children.clear();
  Transform& t = transform();
  for (int i = 0; i < t.ChildCount(); ++i) {
    GameObject& child = t.GetChild(i)->gameObject();
    if (!child.ActiveInHierarchy() || LayoutUtility::IgnoresLayout(child)) continue;
    if (auto* rt = child.GetComponent<RectTransform>()) children.push_back(rt);
  }
}

void LayoutGroup::SetInputs(int axis, float min, float preferred, float flexible) {
  totals[axis] = {min, preferred, flexible};
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
  int a = static_cast<int>(childAlignment);
  // Takes the enum as rows of three: value 5 is column 2, so 1 horizontally, and row 1, so 0.5
  // vertically.
  return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

float LayoutGroup::StartOffset(int axis, float requiredSize) const {
  RectTransform* rt = Rect();
  engine::Rect r = rt ? rt->Rect() : engine::Rect{};
  float size = axis == 0 ? r.width : r.height;
  float available = size - static_cast<float>(axis == 0 ? padding.Horizontal() : padding.Vertical());
  float surplus = available - requiredSize;
  // Width 100, padding 10 on both sides and content of 50 leave a surplus of 30, so centred
  // content starts at 25.
  return static_cast<float>(axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) const {
  if (child.AnchorMin() != Vector2{0, 1} || child.AnchorMax() != Vector2{0, 1})
    child.SetAnchorsAndPivot({0, 1}, {0, 1}, child.Pivot());
  Vector2 sd = child.SizeDelta();
  if (sd[axis] != size) {
    sd[axis] = size;
    child.SetSizeDelta(sd);
  }
  // The size goes in first because this overload reads it back to find the pivot.
  SetChildAlongAxis(child, axis, pos);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos) const {
  if (child.AnchorMin() != Vector2{0, 1} || child.AnchorMax() != Vector2{0, 1})
    child.SetAnchorsAndPivot({0, 1}, {0, 1}, child.Pivot());
  float size = child.SizeDelta()[axis];
  Vector2 ap = child.AnchoredPosition();
  // `pos` grows downwards but anchored y grows upwards: `pos` 10, size 20 and pivot y 0.5 give
  // -20.
  float v = axis == 0 ? pos + size * child.Pivot().x : -pos - size * (1 - child.Pivot().y);
  if (ap[axis] != v) {
    ap[axis] = v;
    child.SetAnchoredPosition(ap);
  }
}

}  // namespace engine
