#pragma once
// A code-driven animation: a value tween (Tweener) or a timeline of them (Sequence). Tweens are
// owned by the current world's TweenManager while they play; keep the shared_ptr to control one
// later (a killed tween stays valid and inert). Time is kept in clock ticks, so a 1 s tween at
// 60 frames per second ends on exactly the 60th update.
#include <functional>
#include <memory>

#include "engine/scene/Ref.h"
#include "engine/scene/Time.h"
#include "engine/tween/Ease.h"

namespace engine {

class GameObject;
class Sequence;

enum class LoopType { Restart, Yoyo };

template <>
struct EnumNames<LoopType> {
  static constexpr std::string_view names[] = {"Restart", "Yoyo"};
};

// When a tween linked to an object (SetLink) dies with it.
enum class LinkBehaviour { KillOnDestroy, KillOnDisable };

class Tween : public std::enable_shared_from_this<Tween> {
 public:
  virtual ~Tween();
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  Tween& SetEase(Ease value);
  Tween& SetDelay(float seconds);
  // loops = -1 repeats forever; a yoyo loop plays backwards every second time.
  Tween& SetLoops(int count, LoopType type = LoopType::Restart);
  // true: real (unscaled) time, so it runs at time scale 0; false: game time.
  Tween& SetUpdate(bool unscaledTime);
  // The object the tween animates; the tween is killed when it is destroyed, and Tweens::Kill
  // finds it by this object.
  Tween& SetTarget(Object* target);
  // Kills the tween when the object is destroyed, or also when it stops being active.
  Tween& SetLink(GameObject* object, LinkBehaviour behaviour = LinkBehaviour::KillOnDestroy);

  Tween& OnUpdate(std::function<void()> callback);
  // After each finished loop, with its 0-based index.
  Tween& OnStepComplete(std::function<void(int loop)> callback);
  Tween& OnComplete(std::function<void()> callback);
  Tween& OnKill(std::function<void()> callback);

  // Ends the tween; with complete=true it first jumps to its end (running OnComplete).
  void Kill(bool complete = false);
  // Jumps to the end of the last loop and completes; does nothing for infinite loops.
  void Complete();
  void Pause() { paused = true; }
  void Play() { paused = false; }

  bool IsActive() const { return !killed; }
  bool IsPlaying() const { return !killed && !paused && !completed; }
  bool IsComplete() const { return completed; }
  bool IsUnscaled() const { return unscaled; }
  Ease GetEase() const { return ease; }
  int Loops() const { return loops; }
  int CompletedLoops() const { return firedLoops; }
  // One loop, without the delay.
  float Duration() const { return static_cast<float>(TicksToSeconds(duration)); }
  float Delay() const { return static_cast<float>(TicksToSeconds(delay)); }
  // Time since the start including the delay.
  float Elapsed() const { return static_cast<float>(TicksToSeconds(position)); }
  // Delay plus all loops; -1 when infinite.
  Ticks FullTicks() const;
  const Ref<Object>& Target() const { return target; }
  bool InSequence() const { return owner != nullptr; }

  // Advances by `delta` ticks of the tween's clock (the manager calls it; tests may too).
  void Advance(Ticks delta);
  // Moves to a time since start (delay included), running the callbacks crossed going forward.
  void Goto(Ticks time);

 protected:
  Tween() = default;
  // Called once when the tween first passes its delay (value tweens read their start value here).
  virtual void Startup() {}
  // Shows the tween at `loopTime` ticks into a loop (already reversed for yoyo's way back).
  virtual void Render(int loopIndex, Ticks loopTime) = 0;
  // After the tween was killed (a sequence kills its children).
  virtual void Killed() {}
  // True when the tween must stop because what it animates is gone.
  bool TargetLost() const;

  Ticks duration = 0;
  Ticks delay = 0;
  Ease ease = kDefaultEase;

 private:
  friend class Sequence;
  friend class TweenManager;
  void RenderLoop(int loopIndex, Ticks inLoop);
  void FireComplete();
  void FireKill();
  bool Guarded(const std::function<void()>& call);

  int loops = 1;
  LoopType loopType = LoopType::Restart;
  bool unscaled = false;
  Ref<Object> target;
  bool hasTarget = false;
  Ref<GameObject> link;
  bool hasLink = false;
  LinkBehaviour linkBehaviour = LinkBehaviour::KillOnDestroy;
  std::function<void()> onUpdate, onComplete, onKill;
  std::function<void(int)> onStepComplete;

  Ticks position = 0;
  bool started = false;
  bool completed = false;
  bool killed = false;
  bool paused = false;
  bool killFired = false;
  int firedLoops = 0;
  Sequence* owner = nullptr;
};

using TweenPtr = std::shared_ptr<Tween>;

// Tweens one value from where it is when the tween starts to an end value.
class Tweener : public Tween {
 public:
  // `apply` receives the eased progress (0 at the start value, 1 at the end value).
  Tweener(std::function<void()> startup, std::function<void(float)> apply, float seconds);

 protected:
  void Startup() override;
  void Render(int loopIndex, Ticks loopTime) override;

 private:
  std::function<void()> startup;
  std::function<void(float)> apply;
};

}  // namespace engine
