/*
 * Builds tweens whose getter and setter work on a live RectTransform, so the animated value stays
 * in the rectangle itself. The whole-vector tweens and the single-axis ones made by Axis pass
 * through Linked before they are returned to the caller.
 */
#include "engine/ui/UiTweens.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::UiTweens {

namespace {
std::shared_ptr<Tweener> Linked(RectTransform& rect, std::shared_ptr<Tweener> t) {
  t->SetTarget(&rect);
  // The getters and setters hold a raw pointer to the rectangle; without this link a running tween
  // could call them after the object is gone.
  t->SetLink(&rect.gameObject());
  return t;
}
std::shared_ptr<Tweener> Axis(RectTransform& rect, int axis, float to, float seconds) {
  RectTransform* r = &rect;
  return Linked(rect, Tweens::Float([r, axis] { return r->AnchoredPosition()[axis]; },
                                    [r, axis](float v) {
                                      // Read again on each write so the other axis keeps its
                                      // current value, which lets an X and a Y tween run together.
                                      Vector2 p = r->AnchoredPosition();
                                      p[axis] = v;
                                      r->SetAnchoredPosition(p);
                                    },
                                    to, seconds));
}
}  // namespace

std::shared_ptr<Tweener> AnchorPos(RectTransform& rect, const Vector2& to, float seconds) {
  RectTransform* r = &rect;
  return Linked(rect, Tweens::To<Vector2>([r] { return r->AnchoredPosition(); },
                                          [r](const Vector2& v) { r->SetAnchoredPosition(v); }, to, seconds));
}
std::shared_ptr<Tweener> AnchorPosX(RectTransform& rect, float to, float seconds) {
  return Axis(rect, 0, to, seconds);
}
std::shared_ptr<Tweener> AnchorPosY(RectTransform& rect, float to, float seconds) {
  return Axis(rect, 1, to, seconds);
}
std::shared_ptr<Tweener> SizeDelta(RectTransform& rect, const Vector2& to, float seconds) {
  RectTransform* r = &rect;
  return Linked(rect, Tweens::To<Vector2>([r] { return r->SizeDelta(); },
                                          [r](const Vector2& v) { r->SetSizeDelta(v); }, to, seconds));
}

}  // namespace engine::UiTweens
