/*
 * Forwards axis and button calls to the shared virtual input registry, and guards the two writes
 * with an existence check so that they touch only names already registered there.
 */
#include "game/gameplay/player/UInput.h"

#include "engine/input/CrossPlatformInputManager.h"

namespace Ferrox::Runtime {

using engine::CrossPlatformInputManager;

float UInput::GetAxis(std::string_view axisName) { return CrossPlatformInputManager::GetAxis(axisName); }

void UInput::SetAxis(std::string_view axisName, float value) {
  // Writing an unknown name would register a new virtual axis that then hides the device.
  if (!CrossPlatformInputManager::AxisExists(axisName)) return;
  CrossPlatformInputManager::SetAxis(axisName, value);
}

float UInput::GetAxisRaw(std::string_view axisName) {
  return CrossPlatformInputManager::GetAxisRaw(axisName);
}
bool UInput::GetButtonDown(std::string_view name) { return CrossPlatformInputManager::GetButtonDown(name); }
bool UInput::GetButton(std::string_view name) { return CrossPlatformInputManager::GetButton(name); }
bool UInput::GetButtonUp(std::string_view name) { return CrossPlatformInputManager::GetButtonUp(name); }

void UInput::SetButtonUp(std::string_view name) {
  // As in SetAxis, a name with no virtual button is ignored, so a caller needn't know whether a
  // touch control is present.
  if (!CrossPlatformInputManager::ButtonExists(name)) return;
  CrossPlatformInputManager::SetButtonUp(name);
}

}  // namespace Ferrox::Runtime
