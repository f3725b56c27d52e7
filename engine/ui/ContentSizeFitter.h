/*
 * Both layout passes go through one Fit call that takes the axis, 0 for horizontal and 1 for
 * vertical. Each axis has its own mode, and both start unconstrained, so a newly added component
 * resizes nothing until a mode is set.
 */
#pragma once
// Sizes its own rectangle to what its layout elements ask for (minimum or preferred), per axis.
#include "engine/scene/Behaviour.h"
#include "engine/scene/FieldJson.h"
#include "engine/ui/LayoutElementInterface.h"

namespace engine {

class ContentSizeFitter : public Behaviour, public ILayoutController {
 public:
  enum class FitMode { Unconstrained, MinSize, PreferredSize };

  FitMode HorizontalFit() const { return horizontalFit; }
  void SetHorizontalFit(FitMode value) { horizontalFit = value; }
  FitMode VerticalFit() const { return verticalFit; }
  void SetVerticalFit(FitMode value) { verticalFit = value; }

  void SetLayoutHorizontal() override { Fit(0); }
  void SetLayoutVertical() override { Fit(1); }

  template <class V>
  void Fields(V& v) {
    v("horizontalFit", horizontalFit);
    v("verticalFit", verticalFit);
  }

 private:
  void Fit(int axis);
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;
};

// The names stand in the same order as the enumerators; keep the two lists in step when adding a
// mode.
template <>
struct EnumNames<ContentSizeFitter::FitMode> {
  static constexpr std::string_view names[] = {"Unconstrained", "MinSize", "PreferredSize"};
};

}  // namespace engine
