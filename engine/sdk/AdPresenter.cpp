/*
 * Holds at most one ad open, ended by its timer or by CloseNow, whichever comes first.
 */
#include "engine/sdk/AdPresenter.h"

#include <utility>

namespace engine {

void HeadlessAdPresenter::Present(const AdPresentation& ad, std::function<void(bool)> closed) {
  if (pending) {
    scheduler.After(0, [closed = std::move(closed)] {
      if (closed) closed(false);
    });
    return;
  }
  ++presented;
  last = ad;
  pending = std::move(closed);
  // Closing bumps the number again, so the timer of an ad closed early cannot end the next one.
  std::uint64_t mine = ++generation;
  scheduler.After(secondsOverride.value_or(ad.seconds), [this, mine] {
    if (generation == mine && pending) CloseNow(true);
  });
}

void HeadlessAdPresenter::CloseNow(bool watchedToEnd) {
  if (!pending) return;
  auto closed = std::exchange(pending, {});
  ++generation;
  closed(watchedToEnd);
}

}  // namespace engine
