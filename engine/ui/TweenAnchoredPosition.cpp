/*
 * Sets the object's anchored position between `from` and `to`, letting progress outside 0 to 1
 * overshoot; without a RectTransform nothing happens.
 */
#include "engine/ui/TweenAnchoredPosition.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void TweenAnchoredPosition::Apply(float progress) {
  if (auto* rt = gameObject().GetComponent<RectTransform>())
    rt->SetAnchoredPosition(Vector2::LerpUnclamped(from, to, progress));
}

}  // namespace engine
