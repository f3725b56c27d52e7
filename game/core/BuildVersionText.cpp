/*
 * Writes the label once, on Awake, as "version (build number)", and does nothing when the object
 * has no Text.
 */
#include "game/core/BuildVersionText.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/BuildInfo.h"

namespace OVFramework::Core {

void BuildVersionText::Awake() {
  if (auto* label = GetComponent<engine::Text>())
    label->SetText(BuildInfo::AppVersion() + " (" + BuildInfo::BuildNumber() + ")");
}

}  // namespace OVFramework::Core
