#pragma once
// Frame-stepped routines as C++20 coroutines.
//
//   Routine Blink(Light* light) {
//     while (true) { light->Toggle(); co_await Wait::Seconds(0.5f); }
//   }
//   handle = StartRoutine(Blink(light));
//
// A routine runs synchronously up to its first wait. A routine may co_await another routine (which
// then runs in place, to its end) and a RoutineT<T> to get its co_return value. The world resumes
// a routine at the frame point its wait names (see World::Frame).
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace engine {

class Behaviour;
class World;
class AsyncOperation;

namespace detail {

enum class WaitKind : uint8_t { None, NextFrame, Seconds, RealSeconds, Condition, FixedStep, EndOfFrame };

struct RoutinePromiseBase;

// One started routine, shared by the world's scheduler, the owner's list and the handles.
struct RoutineEntry {
  std::coroutine_handle<> root;  // owned; destroyed when the routine ends or stops
  std::coroutine_handle<> leaf;  // innermost suspended coroutine, resumed next
  RoutinePromiseBase* rootPromise = nullptr;
  Behaviour* owner = nullptr;
  World* world = nullptr;
  WaitKind wait = WaitKind::None;
  int64_t resumeAt = 0;             // ticks of game or real time
  int64_t suspendedAt = 0;          // frame count, fixed-phase count or end-of-frame count
  std::function<bool()> condition;  // resume when it returns true
  bool done = false;
  bool stopped = false;
  bool resuming = false;

  ~RoutineEntry();
  bool Finished() const { return done || stopped; }
  void DestroyFrames();
};

struct RoutinePromiseBase {
  RoutineEntry* entry = nullptr;
  std::coroutine_handle<> continuation;  // the routine awaiting this one, if any
  std::exception_ptr exception;

  // At the end control returns to the awaiting routine, if any.
  struct Final {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> self) noexcept;
    void await_resume() noexcept {}
    RoutinePromiseBase* promise;
  };
  std::suspend_always initial_suspend() noexcept { return {}; }
  Final final_suspend() noexcept { return Final{this}; }
  void unhandled_exception() { exception = std::current_exception(); }
};

template <class T>
struct RoutineValue {
  std::optional<T> value;
  void return_value(T v) { value.emplace(std::move(v)); }
};
template <>
struct RoutineValue<void> {
  void return_void() {}
};

// Registers the wait on the routine's entry; used by every awaiter.
template <class P>
RoutineEntry* EntryOf(std::coroutine_handle<P> h) {
  static_assert(std::is_base_of_v<RoutinePromiseBase, P>, "waits are only for routines");
  auto* e = h.promise().entry;
  e->leaf = h;
  return e;
}

void SetWait(RoutineEntry* entry, WaitKind kind, float seconds);
void SetCondition(RoutineEntry* entry, std::function<bool()> condition);

}  // namespace detail

template <class T = void>
class [[nodiscard]] RoutineT {
 public:
  struct promise_type : detail::RoutinePromiseBase, detail::RoutineValue<T> {
    RoutineT get_return_object() {
      return RoutineT(std::coroutine_handle<promise_type>::from_promise(*this));
    }
  };
  using Handle = std::coroutine_handle<promise_type>;

  RoutineT() = default;
  explicit RoutineT(Handle h) : handle(h) {}
  RoutineT(RoutineT&& other) noexcept : handle(std::exchange(other.handle, {})) {}
  RoutineT& operator=(RoutineT&& other) noexcept {
    if (this != &other) {
      if (handle) handle.destroy();
      handle = std::exchange(other.handle, {});
    }
    return *this;
  }
  ~RoutineT() {
    if (handle) handle.destroy();
  }

  bool Valid() const { return static_cast<bool>(handle); }
  Handle Release() { return std::exchange(handle, {}); }

  // co_await child: runs the child in place of the caller until it ends.
  struct Awaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) {
      auto* e = detail::EntryOf(parent);
      child.promise().entry = e;
      child.promise().continuation = parent;
      e->leaf = child;
      return child;
    }
    T await_resume() {
      if constexpr (std::is_void_v<T>) {
        if (child && child.promise().exception) std::rethrow_exception(child.promise().exception);
      } else {
        if (!child) return T{};
        if (child.promise().exception) std::rethrow_exception(child.promise().exception);
        return std::move(*child.promise().value);
      }
    }
  };
  Awaiter operator co_await() && { return Awaiter{handle}; }

 private:
  Handle handle;
};

using Routine = RoutineT<void>;

// Handle of a started routine; true while it runs (so a kept handle doubles as a busy flag).
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<detail::RoutineEntry> e) : entry(std::move(e)) {}
  bool IsRunning() const {
    auto e = entry.lock();
    return e && !e->Finished();
  }
  explicit operator bool() const { return IsRunning(); }
  void Reset() { entry.reset(); }
  std::shared_ptr<detail::RoutineEntry> Entry() const { return entry.lock(); }

 private:
  std::weak_ptr<detail::RoutineEntry> entry;
};

namespace Wait {

struct TimedAwaiter {
  detail::WaitKind kind;
  float seconds;
  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    detail::SetWait(detail::EntryOf(h), kind, seconds);
  }
  void await_resume() const noexcept {}
};

// Resumes in the routine phase of the next frame.
inline TimedAwaiter NextFrame() { return {detail::WaitKind::NextFrame, 0}; }
// Game time: frozen at time scale 0. A wait of 0 or less still yields one frame.
inline TimedAwaiter Seconds(float s) { return {detail::WaitKind::Seconds, s}; }
// Unscaled real time since start-up.
inline TimedAwaiter RealSeconds(float s) { return {detail::WaitKind::RealSeconds, s}; }
// Resumes after the next physics step (never at time scale 0).
inline TimedAwaiter FixedStep() { return {detail::WaitKind::FixedStep, 0}; }
// Resumes after this frame's rendering, before deferred destroys.
inline TimedAwaiter EndOfFrame() { return {detail::WaitKind::EndOfFrame, 0}; }

struct ConditionAwaiter {
  std::function<bool()> condition;
  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    detail::SetCondition(detail::EntryOf(h), std::move(condition));
  }
  void await_resume() const noexcept {}
};

// Checked once per frame in the routine phase, starting with the next frame.
// With g++ 12, a lambda with non-trivial captures written inside the co_await expression itself
// (`co_await Wait::Until([ptr] { ... })`) can be destroyed twice; name the awaiter first:
//   auto ready = Wait::Until([ptr] { return ptr->done; });  co_await ready;
inline ConditionAwaiter Until(std::function<bool()> predicate) { return {std::move(predicate)}; }
inline ConditionAwaiter While(std::function<bool()> predicate) {
  return {[p = std::move(predicate)] { return !p(); }};
}
// Resumes once the asynchronous operation is done.
ConditionAwaiter For(const AsyncOperation& operation);

}  // namespace Wait
}  // namespace engine
