#pragma once
// Tween shortcuts for UI rectangles; like the others they target their component and die with
// its object.
#include <memory>

#include "engine/base/Vector2.h"
#include "engine/tween/Tweens.h"

namespace engine {

class RectTransform;

namespace UiTweens {
std::shared_ptr<Tweener> AnchorPos(RectTransform& rect, const Vector2& to, float seconds);
std::shared_ptr<Tweener> AnchorPosX(RectTransform& rect, float to, float seconds);
std::shared_ptr<Tweener> AnchorPosY(RectTransform& rect, float to, float seconds);
std::shared_ptr<Tweener> SizeDelta(RectTransform& rect, const Vector2& to, float seconds);
}  // namespace UiTweens

}  // namespace engine
