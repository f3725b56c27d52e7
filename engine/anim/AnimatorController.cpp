/*
 * Matches paths against a layer's mask and logs broken references in a loaded controller, without
 * repairing or dropping the bad entries.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/base/Log.h"

namespace engine {

bool AnimatorLayer::Excludes(const std::string& path) const {
  if (mask.empty()) return false;
  for (auto& m : mask) {
    if (path == m) return false;
    // The separator test keeps a partial name from matching: mask "Hips/Leg" covers
    // "Hips/Leg/Foot" but not "Hips/Legs". An empty mask entry is a prefix of everything, so it
    // lets every path in.
    if (path.size() > m.size() && path.compare(0, m.size(), m) == 0 && (m.empty() || path[m.size()] == '/'))
      return false;
  }
  return true;
}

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
      // "Any" gets no exemption here: it is a wildcard for sources only, so a target must be the
      // name of a real state.
      if (!has(t.to)) Log::Error("Animator controller '{}': transition to unknown state '{}'", Name(), t.to);
    }
    for (auto& s : layer.states) {
      for (auto& c : s.blendTree.children)
        if (!c.clip)
          Log::Error("Animator controller '{}': state '{}' has a blend child without a clip", Name(), s.name);
      if (!s.blendTree.Empty() && s.blendTree.blendParameter.empty())
        Log::Error("Animator controller '{}': state '{}' blends on no parameter", Name(), s.name);
    }
  }
}

}  // namespace engine
