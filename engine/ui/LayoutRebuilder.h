#pragma once
// The layout pass. Sizes are gathered bottom-up and rectangles set top-down, the horizontal axis
// first, then the vertical one (which may depend on widths, as wrapped text does). Every root
// canvas runs it at the frame's layout point; code that needs positions at once runs it now.
#include "engine/ui/RectTransform.h"

namespace engine {

class GameObject;

namespace LayoutRebuilder {
// Runs the layout pass over the subtree at once.
void ForceRebuildLayoutImmediate(RectTransform& root);
void RebuildTree(RectTransform& root);
}  // namespace LayoutRebuilder

namespace LayoutUtility {
// What the object's layout elements ask for on an axis (0 horizontal, 1 vertical).
float GetMinSize(const GameObject& object, int axis);
float GetPreferredSize(const GameObject& object, int axis);
float GetFlexibleSize(const GameObject& object, int axis);
bool IgnoresLayout(const GameObject& object);
}  // namespace LayoutUtility

}  // namespace engine
