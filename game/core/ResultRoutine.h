#pragma once
// A started routine that yields a result: wraps a RoutineT<T> on an owner, records its value or the
// exception that ended it, and raises Finished once. Copies share one state.
//
//   auto answer = RoutineExtensions::StartResultRoutine(*this, AskServer());
//   co_await Wait::Until([&] { return answer.HasValue() || answer.Exception(); });
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

#include "engine/base/Event.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

namespace OVFramework::Core {

// Recorded by Cancle.
class RoutineCancelledError : public std::runtime_error {
 public:
  RoutineCancelledError() : std::runtime_error("The routine was cancelled") {}
};

template <class T>
class ResultRoutine {
 public:
  // Starts the wrapper on the owner at once (it runs up to the wrapped routine's first wait).
  ResultRoutine(engine::Behaviour& owner, engine::RoutineT<T> wrapped) : state(std::make_shared<State>()) {
    state->_owner = &owner;
    state->handle = owner.StartRoutine(Wrapper(state, std::move(wrapped)));
  }

  // Throws the recorded exception, or std::logic_error while there is no value yet.
  const T& Value() const {
    if (state->_exception) std::rethrow_exception(state->_exception);
    if (!state->_hasValue) throw std::logic_error("The routine has no value yet");
    return *state->_value;
  }
  bool HasValue() const { return state->_hasValue; }
  std::exception_ptr Exception() const { return state->_exception; }
  bool IsCancelled() const {
    if (!state->_exception) return false;
    try {
      std::rethrow_exception(state->_exception);
    } catch (const RoutineCancelledError&) {
      return true;
    } catch (...) {
      return false;
    }
  }
  const engine::RoutineHandle& Handle() const { return state->handle; }
  // Nothing once an exception is recorded; otherwise stops the wrapper and records a cancellation.
  void Cancle() {
    if (state->_exception) return;
    if (engine::Behaviour* owner = state->_owner.get()) owner->StopRoutine(state->handle);
    state->_exception = std::make_exception_ptr(RoutineCancelledError());
    state->Finish();
  }
  engine::Event<>& Finished() const { return state->Finished; }

  operator engine::RoutineHandle() const { return state->handle; }
  operator T() const { return Value(); }

 private:
  struct State {
    engine::Ref<engine::Behaviour> _owner;
    engine::RoutineHandle handle;
    std::optional<T> _value;
    bool _hasValue = false;
    std::exception_ptr _exception;
    engine::Event<> Finished;
    // Raises Finished, then forgets the owner and every subscriber.
    void Finish() {
      Finished();
      Finished.Clear();
      _owner.Reset();
    }
  };

  static engine::Routine Wrapper(std::shared_ptr<State> s, engine::RoutineT<T> wrapped) {
    try {
      T value = co_await std::move(wrapped);
      s->_value.emplace(std::move(value));
      s->_hasValue = true;
    } catch (...) {
      s->_exception = std::current_exception();
    }
    s->Finish();
  }

  std::shared_ptr<State> state;
};

struct RoutineExtensions {
  template <class T>
  static ResultRoutine<T> StartResultRoutine(engine::Behaviour& owner, engine::RoutineT<T> routine) {
    return ResultRoutine<T>(owner, std::move(routine));
  }
};

}  // namespace OVFramework::Core
