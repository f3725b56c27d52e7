/*
 * Sizes and places children in a line along one axis and side by side with the group's edges
 * across it. For an axis, CalcAlongAxis first adds up what the children need and stores the
 * totals; SetChildrenAlongAxis then divides the real size using those totals, so it must run after
 * it. Both take each child's needs from ChildSizes, which keeps the totals and the division in
 * agreement.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/LayoutRebuilder.h"

namespace engine {

void HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform& child, int axis, float& min, float& preferred,
                                                 float& flexible) const {
  bool control = axis == 0 ? controlWidth : controlHeight;
  bool expand = axis == 0 ? expandWidth : expandHeight;
  // A child whose size is not controlled counts with its present size as both minimum and
  // preferred, so it never shrinks in the division.
  if (!control) {
    min = child.SizeDelta()[axis];
    preferred = min;
    flexible = 0;
  } else {
    min = LayoutUtility::GetMinSize(child.gameObject(), axis);
    preferred = LayoutUtility::GetPreferredSize(child.gameObject(), axis);
    flexible = LayoutUtility::GetFlexibleSize(child.gameObject(), axis);
  }
  // Force expand gives a child a share of at least 1; a larger flexible value of its own is kept.
  if (expand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool vertical) {
  float pad = static_cast<float>(axis == 0 ? padding.Horizontal() : padding.Vertical());
  float totalMin = pad, totalPreferred = pad, totalFlexible = 0;
  // True when the axis runs across the line of children, such as the width of a column; there the
  // largest child counts instead of the sum.
  bool across = vertical != (axis == 1);
  for (RectTransform* child : Children()) {
    float min, preferred, flexible;
    ChildSizes(*child, axis, min, preferred, flexible);
    if (across) {
      totalMin = std::max(min + pad, totalMin);
      totalPreferred = std::max(preferred + pad, totalPreferred);
      totalFlexible = std::max(flexible, totalFlexible);
    } else {
      totalMin += min + spacing;
      totalPreferred += preferred + spacing;
      totalFlexible += flexible;
    }
  }
  // Each child added a spacing, but there is none after the last: three children of 50 with
  // spacing 10 and padding 20 need 200 - 10 = 190. An empty group added none, so it keeps its bare
  // padding.
  if (!across && !Children().empty()) {
    totalMin -= spacing;
    totalPreferred -= spacing;
  }
  SetInputs(axis, totalMin, std::max(totalMin, totalPreferred), totalFlexible);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool vertical) {
  RectTransform* rt = Rect();
  if (!rt) return;
  engine::Rect r = rt->Rect();
  float size = axis == 0 ? r.width : r.height;
  bool control = axis == 0 ? controlWidth : controlHeight;
  float alignment = AlignmentOnAxis(axis);
  float pad = static_cast<float>(axis == 0 ? padding.Horizontal() : padding.Vertical());
  bool across = vertical != (axis == 1);
  if (across) {
    float inner = size - pad;
    for (RectTransform* child : Children()) {
      float min, preferred, flexible;
      ChildSizes(*child, axis, min, preferred, flexible);
      // With size 200 and padding 20, a child of minimum 50 and preferred 80 gets 80, or 180 if it
      // is flexible. The minimum wins even when the inner space is smaller, and the max calls keep
      // the upper bound from falling below it.
      float required = std::clamp(inner, min, flexible > 0 ? std::max(min, size) : std::max(min, preferred));
      float start = StartOffset(axis, required);
      if (control)
        SetChildAlongAxis(*child, axis, start, required);
      else
        SetChildAlongAxis(*child, axis, start + (required - child->SizeDelta()[axis]) * alignment);
    }
    return;
  }
  float pos = static_cast<float>(axis == 0 ? padding.left : padding.top);
  float flexMultiplier = 0;
  // Spare room either moves the whole line by the alignment, when no child is flexible, or is
  // shared out: 60 spare over a flexible total of 3 gives 20 per unit.
  float surplus = size - TotalPreferred(axis);
  if (surplus > 0) {
    if (TotalFlexible(axis) == 0)
      pos = StartOffset(axis, TotalPreferred(axis) - pad);
    else
      flexMultiplier = surplus / TotalFlexible(axis);
  }
  // When room is short, children shrink together from preferred towards minimum: size 250 between
  // totals of 200 and 300 gives 0.5, so a child of 50 to 100 gets 75. Equal totals skip the
  // division by zero.
  float lerp = 0;
  if (TotalMin(axis) != TotalPreferred(axis))
    lerp = Mathf::Clamp01((size - TotalMin(axis)) / (TotalPreferred(axis) - TotalMin(axis)));
  for (RectTransform* child : Children()) {
    float min, preferred, flexible;
    ChildSizes(*child, axis, min, preferred, flexible);
    float childSize = Mathf::LerpUnclamped(min, preferred, lerp) + flexible * flexMultiplier;
    if (control)
      SetChildAlongAxis(*child, axis, pos, childSize);
    else
      SetChildAlongAxis(*child, axis, pos + (childSize - child->SizeDelta()[axis]) * alignment);
    // Advances by the slot and not by the child's own size, so an uncontrolled child leaves the
    // rest of its slot empty.
    pos += childSize + spacing;
  }
}

}  // namespace engine
