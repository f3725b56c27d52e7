/*
 * Lays tweens and callbacks out on one timeline and can show it at a given time, moving forward or
 * backward. The building methods place items and stretch `duration`; Render turns loop time into
 * eased timeline time, and Timeline gives each child its local time. `shown` and each item's
 * `last` keep the previous position, which decides what was passed and what needs restoring.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/tween/TweenManager.h"

namespace engine {

Sequence::Sequence() { ease = Ease::Linear; }

std::shared_ptr<Sequence> Sequence::Create() {
  auto s = std::make_shared<Sequence>();
  TweenManager::Add(s);
  return s;
}

void Sequence::Add(Ticks start, const TweenPtr& tween) {
  if (!tween || tween.get() == this || tween->owner) {
    Log::Warning("Sequence: a tween can be added to one sequence once");
    return;
  }
  tween->owner = this;
  // An endless tween would leave no end for Append to continue from, so it counts once: delay 0.5
  // s plus duration 2 s spans 2.5 s.
  Ticks span = tween->loops < 0 ? tween->delay + tween->duration : tween->FullTicks();
  if (tween->loops < 0) tween->loops = 1;
  items.push_back({start, span, tween, nullptr, -1});
  lastStart = start;
  duration = std::max(duration, start + span);
}

Sequence& Sequence::Append(const TweenPtr& tween) {
  Add(duration, tween);
  return *this;
}
Sequence& Sequence::Join(const TweenPtr& tween) {
  Add(lastStart, tween);
  return *this;
}
Sequence& Sequence::Insert(float atSeconds, const TweenPtr& tween) {
  Add(std::max<Ticks>(0, SecondsToTicks(atSeconds)), tween);
  return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
  duration += std::max<Ticks>(0, SecondsToTicks(seconds));
  return *this;
}
Sequence& Sequence::PrependInterval(float seconds) {
  Ticks shift = std::max<Ticks>(0, SecondsToTicks(seconds));
  for (auto& item : items) item.start += shift;
  lastStart += shift;
  duration += shift;
  return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  return InsertCallback(static_cast<float>(TicksToSeconds(duration)), std::move(callback));
}
Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
  Ticks at = std::max<Ticks>(0, SecondsToTicks(atSeconds));
  items.push_back({at, 0, nullptr, std::move(callback), -1});
  duration = std::max(duration, at);
  return *this;
}

void Sequence::Render(int loopIndex, Ticks loopTime) {
  if (loopIndex != shownLoop) {
    // A restarted loop puts every child back to its start before playing forward again.
    if (shownLoop >= 0 && loopTime < shown) {
      // This backward pass fires no callbacks; setting `shown` to -1 afterwards lets those at time
      // 0 run again.
      Timeline(0);
      shown = -1;
    }
    shownLoop = loopIndex;
  }
  Ticks t = loopTime;
  // The ease bends the whole timeline: with InQuad, halfway through 4 s shows 0.25 * 4 = 1 s. A
  // zero duration would divide by zero.
  if (ease != Ease::Linear && duration > 0)
    t = static_cast<Ticks>(Evaluate(ease, static_cast<float>(static_cast<double>(loopTime) / duration)) *
                           static_cast<double>(duration));
  Timeline(t);
}

void Sequence::Timeline(Ticks time) {
  bool forward = time >= shown;
  Ticks before = shown;
  shown = time;
  auto step = [&](Item& item) {
    // A callback or child may kill this sequence midway; the remaining items are then left alone.
    if (!IsActive()) return;
    if (item.callback) {
      // Runs when crossed: for a callback at 1 s, a step from 0.9 to 1.1 fires it and one from 1.1
      // to 1.3 doesn't.
      if (forward && item.start <= time && (before < item.start || before < 0)) Guarded(item.callback);
      return;
    }
    if (!item.tween || !item.tween->IsActive()) return;
    if (time < item.start && item.last < 0) return;
    // The clamp finishes a child that a long frame jumps over (start 2 s, span 1 s, time 5 s gives
    // 1 s) and returns one to 0 when time goes back before its start.
    Ticks local = std::clamp<Ticks>(time - item.start, 0, item.span);
    if (local == item.last) return;
    item.last = local;
    item.tween->Goto(local);
  };
  // Going back, later children restore first so earlier ones end up on top.
  if (forward)
    for (size_t i = 0; i < items.size(); ++i) step(items[i]);
  else
    for (size_t i = items.size(); i-- > 0;) step(items[i]);
}

void Sequence::Killed() {
  for (auto& item : items)
    if (item.tween) item.tween->Kill();
}

}  // namespace engine
