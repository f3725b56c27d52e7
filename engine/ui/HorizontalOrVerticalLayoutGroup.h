#pragma once
// Children in a row or a column with spacing; the group may set their sizes from their layout
// elements (control) and stretch them over spare room (force expand).
#include "engine/ui/LayoutGroup.h"

namespace engine {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float Spacing() const { return spacing; }
  void SetSpacing(float value) { spacing = value; }
  bool ChildControlWidth() const { return controlWidth; }
  void SetChildControlWidth(bool value) { controlWidth = value; }
  bool ChildControlHeight() const { return controlHeight; }
  void SetChildControlHeight(bool value) { controlHeight = value; }
  bool ChildForceExpandWidth() const { return expandWidth; }
  void SetChildForceExpandWidth(bool value) { expandWidth = value; }
  bool ChildForceExpandHeight() const { return expandHeight; }
  void SetChildForceExpandHeight(bool value) { expandHeight = value; }

  template <class V>
  void Fields(V& v) {
    LayoutGroup::Fields(v);
    v("spacing", spacing);
    v("childControlWidth", controlWidth);
    v("childControlHeight", controlHeight);
    v("childForceExpandWidth", expandWidth);
    v("childForceExpandHeight", expandHeight);
  }

 protected:
  void CalcAlongAxis(int axis, bool vertical);
  void SetChildrenAlongAxis(int axis, bool vertical);

 private:
  void ChildSizes(RectTransform& child, int axis, float& min, float& preferred, float& flexible) const;

  float spacing = 0;
  bool controlWidth = true;
  bool controlHeight = true;
  bool expandWidth = true;
  bool expandHeight = true;
};

}  // namespace engine
