#include "engine/anim/AnimatorController.h"

#include "engine/base/Log.h"

namespace engine {

void AnimatorController::OnLoaded() {
  // Transitions naming states that do not exist are authoring errors; report them once here.
  for (auto& layer : layers) {
    auto has = [&](const std::string& n) {
      for (auto& s : layer.states)
        if (s.name == n) return true;
      return false;
    };
    for (auto& t : layer.transitions) {
      if (t.from != "Any" && !has(t.from))
        Log::Error("Animator controller '{}': transition from unknown state '{}'", Name(), t.from);
      if (!has(t.to)) Log::Error("Animator controller '{}': transition to unknown state '{}'", Name(), t.to);
    }
  }
}

}  // namespace engine
