/*
 * Moves a place, counted in ticks, along a tween and shows the property there. Play, Restart and
 * the like set the direction and place and enable the component; OnEnable then registers it with
 * the manager, whose Tick calls move it. Show goes through Length first, so an edited duration
 * takes effect at once.
 */
#include "engine/tween/TweenComponent.h"

#include <algorithm>

#include "engine/tween/TweenManager.h"

namespace engine {

void TweenComponent::OnEnable() {
  if (TweenManager* m = TweenManager::Get()) m->Register(*this);
}

Ticks TweenComponent::Length() {
  Ticks now = std::max<Ticks>(0, SecondsToTicks(duration));
  // Keeps the fraction: tick 30 of 60 becomes tick 60 when the length grows to 120.
  if (length > 0 && now != length) at = static_cast<Ticks>(static_cast<double>(at) * now / length);
  if (length <= 0 && now > 0 && at > 0) at = now;  // was at the end of a zero-length tween
  length = now;
  return now;
}

float TweenComponent::Factor() const {
  // At zero length the place is only a flag, 0 for the start and above 0 for the end.
  if (length <= 0) return at > 0 ? 1.0f : 0.0f;
  return static_cast<float>(static_cast<double>(at) / static_cast<double>(length));
}

void TweenComponent::Show() {
  Length();
  Apply(Evaluate(ease, Factor()));
}

void TweenComponent::Play(bool forward) {
  direction = forward ? 1 : -1;
  Ticks len = Length();
  if (forward ? at <= 0 : at >= len) {
    delayLeft = std::max<Ticks>(0, SecondsToTicks(delay));
    Show();
  }
  SetEnabled(true);
}

void TweenComponent::ResetToBeginning() {
  at = direction > 0 ? 0 : Length();
  delayLeft = std::max<Ticks>(0, SecondsToTicks(delay));
  Show();
}

void TweenComponent::Rewind() {
  ResetToBeginning();
  SetEnabled(false);
}

void TweenComponent::Restart() {
  ResetToBeginning();
  SetEnabled(true);
}

void TweenComponent::Complete() {
  if (!IsPlaying()) return;
  at = direction > 0 ? Length() : 0;
  delayLeft = 0;
  Show();
  Finish();
}

void TweenComponent::Sample(float value) {
  at = static_cast<Ticks>(std::clamp(value, 0.0f, 1.0f) * static_cast<double>(Length()));
  Show();
}

void TweenComponent::Finish() {
  // Disabled before the handlers run, so a handler can start the next play without having it
  // switched off again.
  SetEnabled(false);
  onFinished.Invoke();
  MessageBinding::InvokeAll(onFinishedHandlers);
}

void TweenComponent::Tick(Ticks delta) {
  if (delayLeft > 0) {
    if (delta < delayLeft) {
      delayLeft -= delta;
      return;
    }
    // The rest of the frame counts as play: 5 ticks of delay and a step of 8 leave 3 to move.
    delta -= delayLeft;
    delayLeft = 0;
  }
  Ticks len = Length();
  if (len <= 0) {
    // Zero length: every frame reaches the far end.
    at = direction > 0 ? 1 : 0;
    if (style == TweenStyle::PingPong) direction = -direction;
    Show();
    if (style == TweenStyle::Once) Finish();
    return;
  }
  at += direction * delta;
  switch (style) {
    case TweenStyle::Once:
      if ((direction > 0 && at >= len) || (direction < 0 && at <= 0)) {
        at = direction > 0 ? len : 0;
        Show();
        Finish();
        return;
      }
      break;
    case TweenStyle::Loop:
      // Adding len makes a negative remainder wrap: -10 in a length of 60 becomes 50.
      at = ((at % len) + len) % len;
      // The two ends are the same place after the wrap; a backward loop shows it as its start, the
      // far end.
      if (at == 0 && direction < 0) at = len;
      break;
    case TweenStyle::PingPong:
      // Reflects the overshoot: 70 in a length of 60 becomes 50, heading back. It repeats because
      // one long step can cross several ends.
      while (at > len || at < 0) {
        at = at > len ? 2 * len - at : -at;
        direction = -direction;
      }
      break;
  }
  Show();
}

}  // namespace engine
