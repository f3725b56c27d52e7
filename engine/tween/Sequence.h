#pragma once
// A timeline of tweens and callbacks, itself a tween (delay, loops, ease, callbacks). A tween put
// in a sequence leaves the manager's list and plays on the sequence's clock; it reads its start
// value when the timeline first reaches it, so consecutive moves chain. Infinite loops inside a
// sequence count as one loop. Callbacks run when the timeline passes them going forward.
#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

class Sequence : public Tween {
 public:
  Sequence();
  static std::shared_ptr<Sequence> Create();

  // After everything added so far.
  Sequence& Append(const TweenPtr& tween);
  // At the start of the last appended (or inserted) tween.
  Sequence& Join(const TweenPtr& tween);
  Sequence& Insert(float atSeconds, const TweenPtr& tween);
  // The same for a tween reached through a chain of settings.
  Sequence& Append(Tween& tween) { return Append(tween.shared_from_this()); }
  Sequence& Join(Tween& tween) { return Join(tween.shared_from_this()); }
  Sequence& Insert(float atSeconds, Tween& tween) { return Insert(atSeconds, tween.shared_from_this()); }
  Sequence& AppendInterval(float seconds);
  // Shifts everything later by `seconds`.
  Sequence& PrependInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> callback);
  Sequence& InsertCallback(float atSeconds, std::function<void()> callback);

 protected:
  void Render(int loopIndex, Ticks loopTime) override;
  void Killed() override;

 private:
  struct Item {
    Ticks start = 0;
    Ticks span = 0;
    TweenPtr tween;
    std::function<void()> callback;
    Ticks last = -1;  // the child's time last shown; -1 before it was reached
  };
  void Add(Ticks start, const TweenPtr& tween);
  void Timeline(Ticks time);

  std::vector<Item> items;
  Ticks lastStart = 0;
  Ticks shown = -1;  // timeline time last shown; -1 before the start
  int shownLoop = -1;
};

}  // namespace engine
