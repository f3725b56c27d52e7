#pragma once
// The entry of map and weapon cells: transparent, then a bouncy fade-in after a random delay, so a
// strip lights up card by card.
namespace engine {
class CanvasGroup;
}

namespace OVFramework::Framework::UI {

void PlayCellEntryEffect(engine::CanvasGroup* group);

}  // namespace OVFramework::Framework::UI
