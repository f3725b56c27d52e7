#pragma once
// A tween authored in a layout: plays a property between `from` and `to` forwards or backwards
// from wherever it stands. Playing is being enabled: a play enables the component and the end of
// a play disables it, so a tween in a layout that should wait for code is written disabled.
// A play that starts from an end waits `delay` first; a reversal midway goes back at once.
// Every end of a play, in either direction, raises onFinished and the bound handlers, once.
#include <vector>

#include "engine/base/Event.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Time.h"
#include "engine/tween/Ease.h"
#include "engine/tween/MessageBinding.h"

namespace engine {

enum class TweenStyle { Once, Loop, PingPong };

template <>
struct EnumNames<TweenStyle> {
  static constexpr std::string_view names[] = {"Once", "Loop", "PingPong"};
};

class TweenComponent : public Behaviour {
 public:
  float duration = 1;
  float delay = 0;
  Ease ease = kDefaultEase;
  TweenStyle style = TweenStyle::Once;
  bool ignoreTimeScale = false;
  Event<> onFinished;
  std::vector<MessageBinding> onFinishedHandlers;

  template <class V>
  void Fields(V& v) {
    v("duration", duration);
    v("delay", delay);
    v("ease", ease);
    v("style", style);
    v("ignoreTimeScale", ignoreTimeScale);
    v("onFinished", onFinishedHandlers);
  }

  void PlayForward() { Play(true); }
  void PlayReverse() { Play(false); }
  void Play(bool forward);
  // Back to the start of the current direction (the delay waits again); keeps playing or not.
  void ResetToBeginning();
  // Back to the start of the current direction and stopped, without a notification.
  void Rewind();
  // From the start of the current direction.
  void Restart();
  // To the end of the current direction, with its end notification; nothing when not playing.
  void Complete();
  bool IsPlaying() const { return IsActiveAndEnabled(); }
  bool IsForward() const { return direction > 0; }
  // Where the tween stands: 0 at `from`, 1 at `to` (before easing).
  float Factor() const;
  // Shows a point of the tween without playing.
  void Sample(float factor);

  void OnEnable() override;
  // One frame of play (the manager calls it).
  void Tick(Ticks delta);

 protected:
  // Shows the property at an eased progress from `from` (0) to `to` (1).
  virtual void Apply(float progress) = 0;

 private:
  friend class TweenManager;
  void Show();
  void Finish();
  Ticks Length();  // the duration in ticks; keeps the place when the duration was edited

  Ticks at = 0;  // place along the tween, 0..length
  Ticks length = -1;
  int direction = 1;
  Ticks delayLeft = 0;
  bool queued = false;  // in the manager's list
};

// A tween of one value between `from` and `to`, both starting at `initial`.
template <class T>
class TweenBetween : public TweenComponent {
 public:
  explicit TweenBetween(const T& initial = T{}) : from(initial), to(initial) {}

  T from;
  T to;

  template <class V>
  void Fields(V& v) {
    TweenComponent::Fields(v);
    v("from", from);
    v("to", to);
  }
};

}  // namespace engine
