#pragma once
// Holds one state, a callable run by UpdateState. States compare by identity: a state is a named
// member or free function wrapped once and kept, so equality means "the same registered state".
#include <functional>
#include <memory>

namespace Ferrox::Utility {

class FiniteStateMachine {
 public:
  using State = std::shared_ptr<std::function<void()>>;

  static State MakeState(std::function<void()> body) {
    return std::make_shared<std::function<void()>>(std::move(body));
  }

  void SetState(State state) { activeState = std::move(state); }
  void UpdateState() {
    if (activeState && *activeState) (*activeState)();
  }
  const State& GetActiveState() const { return activeState; }
  bool StateEquals(const State& state) const { return activeState == state; }

 private:
  State activeState;
};

}  // namespace Ferrox::Utility
