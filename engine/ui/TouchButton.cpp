/*
 * Turns pointer presses into a named virtual button, using one hold count per name shared by all
 * touch buttons. The press that takes a count from 0 to 1 sends the down edge, and the release
 * that returns it to 0 sends the up edge. Each button follows a single pointer from OnPointerDown
 * until Let.
 */
#include "engine/ui/TouchButton.h"

#include <map>

#include "engine/input/CrossPlatformInputManager.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

namespace {
std::map<std::string, int, std::less<>>& Holds() {
  static std::map<std::string, int, std::less<>> holds;
  return holds;
}
}  // namespace

int TouchButton::HoldCount(std::string_view name) {
  auto it = Holds().find(name);
  return it == Holds().end() ? 0 : it->second;
}

void TouchButton::OnPointerDown(PointerEventData& data) {
  if (pointer != kNone || !IsInteractable()) return;
  // The left-button test applies to negative pointer ids; ids from 0 up pass whatever their
  // button.
  if (data.pointerId < 0 && data.button != PointerEventData::InputButton::Left) return;
  Selectable::OnPointerDown(data);
  pointer = data.pointerId;
  heldName = buttonName;
  if (Holds()[heldName]++ == 0) CrossPlatformInputManager::SetButtonDown(heldName);
  onDown.Invoke();
  MessageBinding::InvokeAll(onDownHandlers);
}

void TouchButton::OnPointerUp(PointerEventData& data) {
  if (data.pointerId != pointer) return;
  Selectable::OnPointerUp(data);
  Let();
}

void TouchButton::OnDisable() {
  Selectable::OnDisable();
  // A button hidden under a finger must not stay held.
  Let();
}

void TouchButton::Let() {
  if (pointer == kNone) return;
  // Cleared first, so a later Let, such as OnDisable after a release, returns early and cannot
  // lower the count twice.
  pointer = kNone;
  auto it = Holds().find(heldName);
  if (it != Holds().end() && --it->second <= 0) {
    Holds().erase(it);
    CrossPlatformInputManager::SetButtonUp(heldName);
  }
  onUp.Invoke();
  MessageBinding::InvokeAll(onUpHandlers);
}

}  // namespace engine
