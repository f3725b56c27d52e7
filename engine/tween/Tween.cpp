/*
 * Turns a position on the tween's clock into rendered loops and callbacks. Advance adds ticks and
 * passes the sum to Goto, which clamps it, runs Startup once the delay is over, works out the loop
 * and then renders and fires callbacks. Callbacks may kill the tween, so Goto reads killed again
 * after them. Kill ends it for good, and from then on Advance and Goto do nothing.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <exception>

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"

namespace engine {

Tween::~Tween() = default;

Tween& Tween::SetEase(Ease value) {
  ease = value;
  return *this;
}
Tween& Tween::SetDelay(float seconds) {
  delay = std::max<Ticks>(0, SecondsToTicks(seconds));
  return *this;
}
Tween& Tween::SetLoops(int count, LoopType type) {
  // Any negative count becomes -1, the mark for endless, and 0 becomes 1.
  loops = count < 0 ? -1 : std::max(1, count);
  loopType = type;
  return *this;
}
Tween& Tween::SetUpdate(bool unscaledTime) {
  unscaled = unscaledTime;
  return *this;
}
Tween& Tween::SetTarget(Object* value) {
  target = value;
  hasTarget = value != nullptr;
  return *this;
}
Tween& Tween::SetLink(GameObject* object, LinkBehaviour behaviour) {
  link = object;
  hasLink = object != nullptr;
  linkBehaviour = behaviour;
  return *this;
}
Tween& Tween::OnUpdate(std::function<void()> callback) {
  onUpdate = std::move(callback);
  return *this;
}
Tween& Tween::OnStepComplete(std::function<void(int)> callback) {
  onStepComplete = std::move(callback);
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> callback) {
  onComplete = std::move(callback);
  return *this;
}
Tween& Tween::OnKill(std::function<void()> callback) {
  onKill = std::move(callback);
  return *this;
}

// With delay 30, duration 60 and 3 loops this is 30 + 60 * 3 = 210 ticks.
Ticks Tween::FullTicks() const { return loops < 0 ? -1 : delay + duration * loops; }

bool Tween::TargetLost() const {
  // hasTarget tells a target that has since gone from one that was never set; both read as null
  // here.
  if (hasTarget && !target) return true;
  if (!hasLink) return false;
  GameObject* object = link.get();
  if (!object || object->IsDestroyPending()) return true;
  return linkBehaviour == LinkBehaviour::KillOnDisable && !object->ActiveInHierarchy();
}

bool Tween::Guarded(const std::function<void()>& call) {
  try {
    call();
    return true;
  } catch (const std::exception& e) {
    Log::Error("Exception in a tween callback: {}", e.what());
  } catch (...) {
    Log::Error("Unknown exception in a tween callback");
  }
  // Startup's caller kills the tween on false; the user callbacks ignore the result, so one that
  // throws is logged and the tween goes on.
  return false;
}

void Tween::Advance(Ticks delta) {
  if (killed || paused || completed) return;
  Goto(position + delta);
}

void Tween::RenderLoop(int loopIndex, Ticks inLoop) {
  // Loop indices start at 0, so odd ones run back: 10 ticks into loop 1 of a 60-tick yoyo renders
  // tick 50.
  bool back = loopType == LoopType::Yoyo && loopIndex % 2 == 1;
  Render(loopIndex, back ? duration - inLoop : inLoop);
}

void Tween::Goto(Ticks time) {
  if (killed) return;
  if (TargetLost()) {
    Kill();
    return;
  }
  Ticks full = FullTicks();
  // An endless tween has full = -1 and gets no upper limit.
  time = std::max<Ticks>(0, full >= 0 ? std::min(time, full) : time);
  Ticks previous = position;
  position = time;
  if (time < delay) {
    // Only a sequence moves a tween backwards: show its start again.
    if (started && previous >= delay) RenderLoop(0, 0);
    return;
  }
  if (!started) {
    // Set before the call, so Startup is never tried twice, even when it throws.
    started = true;
    if (!Guarded([this] { Startup(); })) {
      Kill();
      return;
    }
  }
  Ticks local = time - delay;
  int loop = 0, done = 0;
  Ticks inLoop = 0;
  if (duration <= 0) {
    done = loops < 0 ? 0 : loops;
    loop = std::max(0, done - 1);
    inLoop = duration;
  } else {
    // With no delay, duration 60 and 3 loops, time 150 gives loop 2, inLoop 30 and done 2. Time
    // 180 would give loop 3, which doesn't exist, so it is turned into the end of loop 2 with done
    // 3.
    loop = static_cast<int>(local / duration);
    inLoop = local % duration;
    done = loop;
    if (loops >= 0 && loop >= loops) {
      done = loops;
      loop = loops - 1;
      inLoop = duration;
    }
  }
  if (done < firedLoops) {
    firedLoops = done;  // moved back inside a sequence
    completed = false;
  }
  bool atEnd = loops >= 0 && done == loops;
  bool crossed = firedLoops < done;
  // A large step may finish several loops at once. Each is shown at its exact end before its
  // callback, so no end value is skipped.
  for (; firedLoops < done; ++firedLoops) {
    int finished = firedLoops;
    RenderLoop(finished, duration);
    if (onStepComplete) Guarded([&] { onStepComplete(finished); });
    if (killed) return;
  }
  // When this call finished the last loop, the pass above has already rendered the end.
  if (!(atEnd && crossed)) RenderLoop(loop, inLoop);
  if (onUpdate) Guarded(onUpdate);
  if (killed) return;
  // The completed flag keeps OnComplete from firing again while the position rests at the end.
  if (full >= 0 && time >= full && !completed) {
    completed = true;
    FireComplete();
  }
}

void Tween::FireComplete() {
  if (onComplete) Guarded(onComplete);
}

void Tween::FireKill() {
  // OnComplete may itself call Kill during Kill(true); the outer call then gets here a second
  // time, and OnKill must still run once.
  if (killFired) return;
  killFired = true;
  if (onKill) Guarded(onKill);
}

void Tween::Complete() {
  if (killed || loops < 0) return;
  // Goes straight to Goto, so a paused tween completes too, with the step callbacks of the loops
  // still left.
  if (!completed) Goto(FullTicks());
}

void Tween::Kill(bool complete) {
  if (killed) return;
  if (complete) Complete();
  killed = true;
  Killed();
  FireKill();
}

Tweener::Tweener(std::function<void()> startup, std::function<void(float)> apply, float seconds)
    : startup(std::move(startup)), apply(std::move(apply)) {
  duration = std::max<Ticks>(0, SecondsToTicks(seconds));
}

void Tweener::Startup() {
  if (startup) startup();
}

void Tweener::Render(int /*loopIndex*/, Ticks loopTime) {
  // A zero-length tween has no fraction to compute and shows its end value.
  float fraction = duration > 0 ? static_cast<float>(static_cast<double>(loopTime) / duration) : 1.0f;
  apply(Evaluate(ease, fraction));
}

}  // namespace engine
