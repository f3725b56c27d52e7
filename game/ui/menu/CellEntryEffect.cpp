/*
 * Restarts the fade on a canvas group, and does nothing for a null one.
 */
#include "game/ui/menu/CellEntryEffect.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/RandomGenerator.h"

namespace OVFramework::Framework::UI {

void PlayCellEntryEffect(engine::CanvasGroup* group) {
  if (!group) return;
  // A fade still running from an earlier call would otherwise keep writing alpha against the new
  // one.
  engine::Tweens::Kill(group);
  group->SetAlpha(0);
  float delay = RandomGenerator::Global().Range(0.0f, 0.5f);
  if (auto t = engine::Tweens::Fade(*group, 1, 0.5f)) t->SetEase(engine::Ease::InOutBounce).SetDelay(delay);
}

}  // namespace OVFramework::Framework::UI
