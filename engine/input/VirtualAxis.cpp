/*
 * Defines Remove here, which keeps the manager's header out of VirtualAxis.h.
 */
#include "engine/input/VirtualAxis.h"

#include "engine/input/CrossPlatformInputManager.h"

namespace engine {

void VirtualAxis::Remove() { CrossPlatformInputManager::UnRegisterVirtualAxis(name); }

}  // namespace engine
