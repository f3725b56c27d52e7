#pragma once
// Localised texts for the level screens, with the key itself when no table is loaded (tests).
#include <string>
#include <string_view>

namespace HudTexts {
std::string Get(std::string_view key);
// "x1.50": the look sensitivity as a factor with two decimals.
std::string SensitivityText(float value);
}  // namespace HudTexts
