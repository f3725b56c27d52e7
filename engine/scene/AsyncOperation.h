#pragma once
// Progress of something that completes over several frames (scene loads). Copies share one state.
#include <memory>
#include <string>

#include "engine/base/Event.h"
#include "engine/scene/Routine.h"

namespace engine {

class AsyncOperation {
 public:
  struct State {
    float progress = 0;
    bool isDone = false;
    bool allowSceneActivation = true;
    std::string error;  // set when the operation failed; it is then done
    Event<> completed;
  };

  AsyncOperation() : state(std::make_shared<State>()) {}

  float Progress() const { return state->progress; }
  bool IsDone() const { return state->isDone; }
  bool AllowSceneActivation() const { return state->allowSceneActivation; }
  // While false a scene load stops at progress 0.9 and waits.
  void SetAllowSceneActivation(bool value) { state->allowSceneActivation = value; }
  bool Failed() const { return !state->error.empty(); }
  const std::string& Error() const { return state->error; }
  Event<>& Completed() const { return state->completed; }

  State& Internal() const { return *state; }
  bool SameAs(const AsyncOperation& other) const { return state == other.state; }

  Wait::ConditionAwaiter operator co_await() const { return Wait::For(*this); }

 private:
  std::shared_ptr<State> state;
};

}  // namespace engine
