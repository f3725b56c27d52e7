/*
 * Steps the tweens and tween components of one world. Awake enters the manager in a global list,
 * where Existing finds it by world, and hooks Step into the animators phase. Step first advances
 * the tweens, then ticks the enabled components, and only afterwards drops finished entries and
 * takes in the tweens added meanwhile, so neither list shrinks while callbacks run.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenComponent.h"

namespace engine {
namespace {
std::vector<TweenManager*> gManagers;
}

TweenManager* TweenManager::Existing() {
  World* world = World::Current();
  if (!world) return nullptr;
  for (TweenManager* m : gManagers)
    if (m->gameObject().GetWorld() == world) return m;
  return nullptr;
}

TweenManager* TweenManager::Get() {
  if (TweenManager* m = Existing()) return m;
  World* world = World::Current();
  if (!world) return nullptr;
  GameObject* host = GameObject::Create("[Tweens]");
  auto* manager = host->AddComponent<TweenManager>();
  // Keeps the host, and with it the running tweens, across scene loads.
  world->DontDestroyOnLoad(host);
  return manager;
}

void TweenManager::Add(const TweenPtr& tween) {
  if (!tween) return;
  if (TweenManager* m = Get()) (m->stepping ? m->added : m->tweens).push_back(tween);
}

void TweenManager::Awake() {
  gManagers.push_back(this);
  World* world = gameObject().GetWorld();
  if (!world) return;
  phase = world->AddPhaseHandler(FramePhase::Animators, [this, world] {
    const TimeState& time = world->GetTime();
    Step(time.scaledDelta, time.unscaledDelta);
  });
}

void TweenManager::OnDestroy() {
  phase.Reset();
  // Leaves the global list before the kills, so an OnKill callback that adds a tween can't reach
  // this manager and grow the list being walked.
  std::erase(gManagers, this);
  for (auto& t : tweens) t->Kill();
  tweens.clear();
  added.clear();
}

void TweenManager::Register(TweenComponent& component) {
  // The flag keeps a component that is disabled and enabled again within one step from being
  // listed, and ticked, twice.
  if (component.queued) return;
  component.queued = true;
  components.emplace_back(&component);
}

std::vector<TweenPtr> TweenManager::All() const {
  std::vector<TweenPtr> all = tweens;
  all.insert(all.end(), added.begin(), added.end());
  return all;
}

int TweenManager::ActiveCount() const {
  int n = 0;
  for (auto& t : tweens) n += t->IsActive() && !t->InSequence() ? 1 : 0;
  return n + static_cast<int>(added.size());
}

void TweenManager::Step(Ticks scaled, Ticks unscaled) {
  stepping = true;
  // By index over a list that only grows at the end during the step (additions wait in `added`).
  for (size_t i = 0; i < tweens.size(); ++i) {
    // The copy keeps the tween alive while its own callbacks run.
    TweenPtr t = tweens[i];
    if (!t->IsActive() || t->InSequence()) continue;
    // Checked here as well as in Goto, because Advance returns early for a paused tween and would
    // never notice the loss.
    if (t->TargetLost()) {
      t->Kill();
      continue;
    }
    t->Advance(t->IsUnscaled() ? unscaled : scaled);
    if (t->IsComplete()) t->Kill();
  }
  // Handlers may enable components, and Register then appends to the list; walking a copy stays
  // valid, and the newcomers get their first tick next step.
  auto snapshot = components;
  for (auto& ref : snapshot)
    if (TweenComponent* c = ref.get(); c && c->IsActiveAndEnabled())
      c->Tick(c->ignoreTimeScale ? unscaled : scaled);
  stepping = false;
  std::erase_if(tweens, [](const TweenPtr& t) { return !t->IsActive() || t->InSequence(); });
  for (auto& t : added) tweens.push_back(std::move(t));
  added.clear();
  std::erase_if(components, [](const Ref<TweenComponent>& ref) {
    TweenComponent* c = ref.get();
    if (c && c->IsActiveAndEnabled()) return false;
    // Clearing the flag lets the next OnEnable register the component again.
    if (c) c->queued = false;
    return true;
  });
}

}  // namespace engine
