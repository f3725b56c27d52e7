/*
 * Stores a set of sizes and hands them out through the ILayoutElement getters. The setters only
 * write the fields and start no layout; the numbers count when a later pass queries them. Zero is
 * a real override, since only negative values are skipped.
 */
#pragma once
// Overrides the sizes layout groups read for its object (negative: no override), or takes the
// object out of its parent's layout.
#include "engine/scene/Behaviour.h"
#include "engine/ui/LayoutElementInterface.h"

namespace engine {

class LayoutElement : public Behaviour, public ILayoutElement {
 public:
  bool IgnoreLayout() const { return ignoreLayout; }
  void SetIgnoreLayout(bool value) { ignoreLayout = value; }
  void SetMinWidth(float v) { minWidth = v; }
  void SetMinHeight(float v) { minHeight = v; }
  void SetPreferredWidth(float v) { preferredWidth = v; }
  void SetPreferredHeight(float v) { preferredHeight = v; }
  void SetFlexibleWidth(float v) { flexibleWidth = v; }
  void SetFlexibleHeight(float v) { flexibleHeight = v; }
  void SetLayoutPriority(int v) { priority = v; }

  float MinWidth() const override { return minWidth; }
  float PreferredWidth() const override { return preferredWidth; }
  float FlexibleWidth() const override { return flexibleWidth; }
  float MinHeight() const override { return minHeight; }
  float PreferredHeight() const override { return preferredHeight; }
  float FlexibleHeight() const override { return flexibleHeight; }
  int LayoutPriority() const override { return priority; }

  template <class V>
  void Fields(V& v) {
    v("ignoreLayout", ignoreLayout);
    v("minWidth", minWidth);
    v("minHeight", minHeight);
    v("preferredWidth", preferredWidth);
    v("preferredHeight", preferredHeight);
    v("flexibleWidth", flexibleWidth);
    v("flexibleHeight", flexibleHeight);
    v("layoutPriority", priority);
  }

 private:
  // LayoutUtility::IgnoresLayout honours this only while the component is enabled.
  bool ignoreLayout = false;
  float minWidth = -1, minHeight = -1;
  float preferredWidth = -1, preferredHeight = -1;
  float flexibleWidth = -1, flexibleHeight = -1;
  // Above the interface's default of 0, which LayoutGroup keeps, so a preferred width of 50 set
  // here beats 80 reported by a group on the same object.
  int priority = 1;
};

}  // namespace engine
