/*
 * Resizes one axis at a time from the layout sizes of the same object, doing nothing for an
 * unconstrained axis or without a RectTransform.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/LayoutRebuilder.h"

namespace engine {

void ContentSizeFitter::Fit(int axis) {
  FitMode mode = axis == 0 ? horizontalFit : verticalFit;
  auto* rt = gameObject().GetComponent<RectTransform>();
  if (mode == FitMode::Unconstrained || !rt) return;
  float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(gameObject(), axis)
                                        : LayoutUtility::GetPreferredSize(gameObject(), axis);
  auto a = axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical;
  engine::Rect r = rt->Rect();
  // Skips the write when the size already matches, so a settled layout is not touched again.
  if ((axis == 0 ? r.width : r.height) != size) rt->SetSizeWithCurrentAnchors(a, size);
}

}  // namespace engine
