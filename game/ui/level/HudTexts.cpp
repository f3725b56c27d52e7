/*
 * Asks the app for its text table on every lookup instead of holding it, so a table loaded later
 * serves the next call.
 */
#include "game/ui/level/HudTexts.h"

#include <cstdio>

#include "game/core/App.h"

namespace HudTexts {

std::string Get(std::string_view key) {
  const engine::Localization* texts = OVFramework::Framework::App::Texts();
  return texts ? texts->Get(key) : std::string(key);
}

std::string SensitivityText(float value) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "x%.2f", static_cast<double>(value));
  return buf;
}

}  // namespace HudTexts
