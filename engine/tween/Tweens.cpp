/*
 * Builds ready-made tweens for common properties and finds running ones by target. The factories
 * for components go through On, which ties the tween to the component and its game object. The
 * lookups use Existing, so asking about tweens never creates a manager.
 */
#include "engine/tween/Tweens.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenTargets.h"

namespace engine::Tweens {
namespace {
template <class T>
std::shared_ptr<Tweener> On(Component& c, std::function<T()> get, std::function<void(const T&)> set,
                            const T& to, float seconds) {
  auto t = To<T>(std::move(get), std::move(set), to, seconds);
  // The getters and setters hold plain pointers to the component. Goto checks target and link
  // before it calls them, so a destroyed component ends the tween first.
  t->SetTarget(&c);
  t->SetLink(&c.gameObject());
  return t;
}
}  // namespace

void Play(const TweenPtr& tween) { TweenManager::Add(tween); }

std::shared_ptr<Tweener> Float(std::function<float()> getter, std::function<void(float)> setter, float end,
                               float seconds) {
  return To<float>(
      std::move(getter), [setter](const float& v) { setter(v); }, end, seconds);
}

TweenPtr DelayedCall(float seconds, std::function<void()> callback) {
  // A zero-length tween that draws nothing: Goto returns early until the delay has passed, then
  // completes at once and runs the callback. With no delay that happens on its first step.
  auto t = std::make_shared<Tweener>(
      nullptr, [](float) {}, 0.0f);
  t->SetDelay(seconds).OnComplete(std::move(callback));
  Play(t);
  return t;
}

std::shared_ptr<Sequence> NewSequence() { return Sequence::Create(); }

std::shared_ptr<Tweener> Move(Transform& t, const Vector3& to, float seconds) {
  Transform* p = &t;
  return On<Vector3>(
      t, [p] { return p->Position(); }, [p](const Vector3& v) { p->SetPosition(v); }, to, seconds);
}
std::shared_ptr<Tweener> LocalMove(Transform& t, const Vector3& to, float seconds) {
  Transform* p = &t;
  return On<Vector3>(
      t, [p] { return p->LocalPosition(); }, [p](const Vector3& v) { p->SetLocalPosition(v); }, to, seconds);
}
std::shared_ptr<Tweener> Scale(Transform& t, const Vector3& to, float seconds) {
  Transform* p = &t;
  return On<Vector3>(
      t, [p] { return p->LocalScale(); }, [p](const Vector3& v) { p->SetLocalScale(v); }, to, seconds);
}
std::shared_ptr<Tweener> Scale(Transform& t, float to, float seconds) {
  return Scale(t, Vector3{to, to, to}, seconds);
}
std::shared_ptr<Tweener> Rotate(Transform& t, const Vector3& eulerTo, float seconds) {
  Transform* p = &t;
  // As a quaternion the goal is an orientation and not an amount of turning: 360 degrees equals 0,
  // so this can't make a full spin.
  return On<Quaternion>(
      t, [p] { return p->Rotation(); }, [p](const Quaternion& q) { p->SetRotation(q); },
      Quaternion::Euler(eulerTo), seconds);
}
std::shared_ptr<Tweener> LocalRotate(Transform& t, const Vector3& eulerTo, float seconds) {
  Transform* p = &t;
  return On<Quaternion>(
      t, [p] { return p->LocalRotation(); }, [p](const Quaternion& q) { p->SetLocalRotation(q); },
      Quaternion::Euler(eulerTo), seconds);
}

std::shared_ptr<Tweener> Fade(Component& target, float to, float seconds) {
  auto access = TweenTargets::AlphaOf(target);
  // Null means the component has neither an alpha nor a colour, so callers must check before
  // chaining setters.
  if (!access) return nullptr;
  return On<float>(
      target, access.get, [set = access.set](const float& a) { set(a); }, to, seconds);
}

std::shared_ptr<Tweener> Color(Component& target, const engine::Color& to, float seconds) {
  auto access = TweenTargets::ColorOf(target);
  if (!access) return nullptr;
  // The type is written engine::Color because inside this namespace plain Color names the
  // function.
  return On<engine::Color>(target, access.get, access.set, to, seconds);
}

int Kill(const Object* target, bool complete) {
  TweenManager* m = TweenManager::Existing();
  if (!m || !target) return 0;
  int n = 0;
  // All returns a copy, so callbacks run by Kill may add tweens without upsetting the loop.
  // IsActive skips those that an earlier callback has already killed.
  auto list = m->All();
  for (auto& t : list)
    if (t->IsActive() && !t->InSequence() && t->Target().AsObject() == target) {
      t->Kill(complete);
      ++n;
    }
  return n;
}

void KillAll(bool complete) {
  TweenManager* m = TweenManager::Existing();
  if (!m) return;
  auto list = m->All();
  // Also reaches tweens without a target, such as delayed calls. With complete set, endless tweens
  // just stop, since they have no end to jump to.
  for (auto& t : list)
    if (!t->InSequence()) t->Kill(complete);
}

bool IsTweening(const Object* target) {
  TweenManager* m = TweenManager::Existing();
  if (!m || !target) return false;
  for (auto& t : m->All())
    if (t->IsPlaying() && !t->InSequence() && t->Target().AsObject() == target) return true;
  return false;
}

}  // namespace engine::Tweens
