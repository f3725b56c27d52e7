#pragma once
// Multicast event. Handlers may subscribe or unsubscribe (themselves or others) while the event is
// being raised: a raise calls the handlers subscribed when it began, and a handler removed during the
// raise is not called after its removal. Raising allocates nothing. A Subscription unsubscribes when it is
// destroyed, so a member token ends with its owner; the event may die first.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::function<void()> cancel) : cancel(std::move(cancel)) {}
  Subscription(Subscription&& other) noexcept : cancel(std::exchange(other.cancel, {})) {}
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      Reset();
      cancel = std::exchange(other.cancel, {});
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { Reset(); }

  void Reset() {
    if (auto c = std::exchange(cancel, {})) c();
  }
  // Keeps the handler subscribed for as long as the event lives.
  void Release() { cancel = {}; }
  bool Active() const { return static_cast<bool>(cancel); }

 private:
  std::function<void()> cancel;
};

// Owns several subscriptions; handy for components that follow many events.
class SubscriptionSet {
 public:
  void Add(Subscription s) { subs.push_back(std::move(s)); }
  SubscriptionSet& operator+=(Subscription s) {
    Add(std::move(s));
    return *this;
  }
  void Clear() { subs.clear(); }
  bool Empty() const { return subs.empty(); }

 private:
  std::vector<Subscription> subs;
};

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() : state(std::make_shared<State>()) {}
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;
  ~Event() {
    for (auto& slot : state->slots) slot->alive = false;
  }

  [[nodiscard]] Subscription Subscribe(Handler handler) {
    auto slot = std::make_shared<Slot>(Slot{std::move(handler), true});
    state->slots.push_back(slot);
    std::weak_ptr<State> weakState = state;
    std::weak_ptr<Slot> weakSlot = slot;
    return Subscription([weakState, weakSlot] {
      auto s = weakState.lock();
      auto sl = weakSlot.lock();
      if (!s || !sl) return;
      sl->alive = false;
      if (s->raising == 0)
        s->Compact();
      else
        s->dirty = true;
    });
  }

  void Invoke(Args... args) {
    if (state->slots.empty()) return;
    // Keep the state alive even if a handler destroys the event's owner.
    auto keep = state;
    ++keep->raising;
    struct Guard {
      State* s;
      ~Guard() {
        if (--s->raising == 0 && s->dirty) s->Compact();
      }
    } guard{keep.get()};
    // Walks the handlers there were when the raise began: removals wait for the raise to end (they only
    // mark), additions land past `count`. Holding each slot keeps it valid if the list grows.
    const size_t count = keep->slots.size();
    for (size_t i = 0; i < count && i < keep->slots.size(); ++i) {
      std::shared_ptr<Slot> slot = keep->slots[i];
      if (slot->alive) slot->handler(args...);
    }
  }
  void operator()(Args... args) { Invoke(std::forward<Args>(args)...); }

  int Count() const {
    int n = 0;
    for (auto& slot : state->slots) n += slot->alive ? 1 : 0;
    return n;
  }
  bool Empty() const { return Count() == 0; }
  void Clear() {
    for (auto& slot : state->slots) slot->alive = false;
    if (state->raising == 0)
      state->slots.clear();
    else
      state->dirty = true;
  }

 private:
  struct Slot {
    Handler handler;
    bool alive;
  };
  struct State {
    std::vector<std::shared_ptr<Slot>> slots;
    int raising = 0;
    bool dirty = false;
    void Compact() {
      std::erase_if(slots, [](const auto& s) { return !s->alive; });
      dirty = false;
    }
  };
  std::shared_ptr<State> state;
};

}  // namespace engine
