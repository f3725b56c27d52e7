#pragma once
// Base of the layout groups: padding, child alignment, the active children that take part, and
// the sizes the group reports to its own parent. Children are placed from the top left corner of
// the padded area (their anchors are set to the top left).
#include <vector>

#include "engine/render/Font.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/LayoutElementInterface.h"
#include "engine/ui/RectTransform.h"

namespace engine {

struct RectOffset {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
  int Horizontal() const { return left + right; }
  int Vertical() const { return top + bottom; }
  template <class V>
  void Fields(V& v) {
    v("left", left);
    v("right", right);
    v("top", top);
    v("bottom", bottom);
  }
};

class LayoutGroup : public Behaviour, public ILayoutElement, public ILayoutController {
 public:
  const RectOffset& Padding() const { return padding; }
  void SetPadding(const RectOffset& value) { padding = value; }
  TextAnchor ChildAlignment() const { return childAlignment; }
  void SetChildAlignment(TextAnchor value) { childAlignment = value; }

  void CalculateLayoutInputHorizontal() override;
  float MinWidth() const override { return totals[0].min; }
  float PreferredWidth() const override { return totals[0].preferred; }
  float FlexibleWidth() const override { return totals[0].flexible; }
  float MinHeight() const override { return totals[1].min; }
  float PreferredHeight() const override { return totals[1].preferred; }
  float FlexibleHeight() const override { return totals[1].flexible; }

  template <class V>
  void Fields(V& v) {
    v("padding", padding);
    v("childAlignment", childAlignment);
  }

 protected:
  RectTransform* Rect() const;
  const std::vector<RectTransform*>& Children() const { return children; }
  void SetInputs(int axis, float min, float preferred, float flexible);
  float TotalMin(int axis) const { return totals[axis].min; }
  float TotalPreferred(int axis) const { return totals[axis].preferred; }
  float TotalFlexible(int axis) const { return totals[axis].flexible; }
  // 0 at the left/top, 0.5 centred, 1 at the right/bottom.
  float AlignmentOnAxis(int axis) const;
  // Where content of that size starts on the axis, after padding and alignment.
  float StartOffset(int axis, float requiredSize) const;
  // Places a child `pos` from the top left of the group along an axis, with or without a size.
  void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) const;
  void SetChildAlongAxis(RectTransform& child, int axis, float pos) const;

  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

 private:
  struct Totals {
    float min = 0, preferred = 0, flexible = 0;
  };
  Totals totals[2];
  std::vector<RectTransform*> children;
};

}  // namespace engine
