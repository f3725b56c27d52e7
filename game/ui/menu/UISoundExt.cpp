/*
 * Subscribes to the click of the button on the same object at Start and plays the click clip while
 * the widget is enabled and interactable.
 */
#include "game/ui/menu/UISoundExt.h"

#include "engine/ui/Button.h"
#include "game/core/SoundManager.h"

namespace OVFramework::Framework::UI {

void UISoundExt::Start() {
  _selectable = GetComponent<engine::Selectable>();
  if (auto* button = GetComponent<engine::Button>())
    clickSubscription = button->onClick.Subscribe([this] { OnClick(); });
}

bool UISoundExt::CanPlay() const { return Enabled() && _selectable && _selectable->IsInteractable(); }

void UISoundExt::OnClick() {
  // With a trigger other than OnClick a click makes no sound and is not counted.
  if (!CanPlay() || _trigger != Trigger::OnClick) return;
  ++played;
  Audio::SoundManager::PlayClickClip();
}

}  // namespace OVFramework::Framework::UI
