#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/scene/GameObject.h"

namespace engine {

void CanvasGroup::SetAlpha(float value) { alpha = std::clamp(value, 0.0f, 1.0f); }

namespace {
// Walks the enabled groups from the object up, stopping after one that ignores its parents.
template <class F>
void ForGroups(const GameObject& object, F visit) {
  for (const GameObject* g = &object; g; g = g->ParentObject()) {
    bool stop = false;
    // In place: GetComponents builds a list, and selectables ask every frame.
    for (const auto& c : g->Components()) {
      auto* group = detail::ComponentCast<CanvasGroup>(c.get());
      if (!group || !group->Enabled()) continue;
      visit(*group);
      stop |= group->IgnoreParentGroups();
    }
    if (stop) return;
  }
}
}  // namespace

float CanvasGroup::EffectiveAlpha(const GameObject& object) {
  float a = 1;
  ForGroups(object, [&](CanvasGroup& g) { a *= g.alpha; });
  return a;
}

bool CanvasGroup::EffectiveInteractable(const GameObject& object) {
  bool on = true;
  ForGroups(object, [&](CanvasGroup& g) { on = on && g.interactable; });
  return on;
}

bool CanvasGroup::EffectiveBlocksRaycasts(const GameObject& object) {
  bool on = true;
  ForGroups(object, [&](CanvasGroup& g) { on = on && g.blocksRaycasts; });
  return on;
}

}  // namespace engine
