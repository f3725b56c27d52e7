#pragma once
// Making tweens. Each returns a playing tween owned by the current world's manager; chain the
// settings: Tweens::Move(t, to, 0.5f)->SetEase(Ease::OutSine).OnComplete(done).
// Shortcuts on a component target it and link to its object, so they die with it.
#include <functional>
#include <memory>

#include "engine/base/Color.h"
#include "engine/base/Quaternion.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace engine {

class Component;
class Transform;

namespace detail {
template <class T>
T LerpValue(const T& a, const T& b, float t) {
  if constexpr (std::is_same_v<T, Quaternion>)
    return Quaternion::SlerpUnclamped(a, b, t);
  else
    return a + (b - a) * t;
}
}  // namespace detail

namespace Tweens {

// Any value through a getter and a setter (float, Vector2, Vector3, Color, Quaternion).
template <class T>
std::shared_ptr<Tweener> To(std::function<T()> getter, std::function<void(const T&)> setter, const T& end,
                            float seconds);

std::shared_ptr<Tweener> Float(std::function<float()> getter, std::function<void(float)> setter, float end,
                               float seconds);
// Calls `callback` after `seconds` (a zero-length tween with a delay).
TweenPtr DelayedCall(float seconds, std::function<void()> callback);
std::shared_ptr<Sequence> NewSequence();

std::shared_ptr<Tweener> Move(Transform& transform, const Vector3& to, float seconds);
std::shared_ptr<Tweener> LocalMove(Transform& transform, const Vector3& to, float seconds);
std::shared_ptr<Tweener> Scale(Transform& transform, const Vector3& to, float seconds);
std::shared_ptr<Tweener> Scale(Transform& transform, float to, float seconds);
std::shared_ptr<Tweener> Rotate(Transform& transform, const Vector3& eulerTo, float seconds);
std::shared_ptr<Tweener> LocalRotate(Transform& transform, const Vector3& eulerTo, float seconds);
// The alpha or colour of a canvas group, graphic or registered component; null when it has none.
std::shared_ptr<Tweener> Fade(Component& target, float to, float seconds);
std::shared_ptr<Tweener> Color(Component& target, const engine::Color& to, float seconds);

// Kills every top-level tween whose target is `target`; returns how many.
int Kill(const Object* target, bool complete = false);
void KillAll(bool complete = false);
bool IsTweening(const Object* target);
// Adds a tween made elsewhere to the manager (used by the factories).
void Play(const TweenPtr& tween);

}  // namespace Tweens

template <class T>
std::shared_ptr<Tweener> Tweens::To(std::function<T()> getter, std::function<void(const T&)> setter,
                                    const T& end, float seconds) {
  auto start = std::make_shared<T>();
  auto tween = std::make_shared<Tweener>(
      [getter, start] { *start = getter(); },
      [setter, start, end](float t) { setter(detail::LerpValue(*start, end, t)); }, seconds);
  Play(tween);
  return tween;
}

}  // namespace engine
