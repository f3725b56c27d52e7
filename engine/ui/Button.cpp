/*
 * Pointer clicks are filtered to the left button, then share Press with code callers, so one
 * enabled-and-interactable check covers both.
 */
#include "engine/ui/Button.h"

#include "engine/ui/PointerEventData.h"

namespace engine {

void Button::Press() {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
  MessageBinding::InvokeAll(onClickHandlers);
}

void Button::OnPointerClick(PointerEventData& data) {
  if (data.button != PointerEventData::InputButton::Left) return;
  Press();
}

}  // namespace engine
