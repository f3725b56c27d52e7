#pragma once
// Plays the current world's tweens and tween components once per frame, in the animators phase
// (after Update and routines, before LateUpdate). Lives on a hidden persistent object made on
// first use, so it ends with its world.
#include <memory>
#include <vector>

#include "engine/base/Event.h"
#include "engine/scene/Behaviour.h"
#include "engine/tween/Tween.h"

namespace engine {

class TweenComponent;

class TweenManager : public Behaviour {
 public:
  // The current world's manager, made on first use; null without a world.
  static TweenManager* Get();
  // The current world's manager if it exists (never makes one).
  static TweenManager* Existing();
  // Starts playing a top-level tween in the current world.
  static void Add(const TweenPtr& tween);

  void Awake() override;
  void OnDestroy() override;

  // One step of every tween: game-time ones by `scaled`, real-time ones by `unscaled` ticks.
  void Step(Ticks scaled, Ticks unscaled);

  // Every top-level tween, including those made during this frame's step.
  std::vector<TweenPtr> All() const;
  int ActiveCount() const;
  void Register(TweenComponent& component);

 private:
  std::vector<TweenPtr> tweens;
  std::vector<TweenPtr> added;  // made during a step; they start next frame
  std::vector<Ref<TweenComponent>> components;
  bool stepping = false;
  Subscription phase;
};

}  // namespace engine
