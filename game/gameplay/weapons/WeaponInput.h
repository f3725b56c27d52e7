/*
 * Gives weapon code one set of input names and thin wrappers that pass them straight to
 * CrossPlatformInputManager, keeping no state of its own.
 */
#pragma once
// The input names the weapons read, and the reads themselves (touch controls and devices write the
// same names).
#include <string_view>

#include "engine/input/CrossPlatformInputManager.h"

namespace Ferrox::Runtime::WeaponInput {

// The text is the lookup key, so it has to equal the name the input side writes.
inline constexpr std::string_view Fire = "Fire";
inline constexpr std::string_view Reload = "Reload";
inline constexpr std::string_view Sight = "Sight";
inline constexpr std::string_view CancelSight = "Cancel Sight";
inline constexpr std::string_view Jump = "Jump";
inline constexpr std::string_view Drop = "Drop";
inline constexpr std::string_view MouseX = "Mouse X";
inline constexpr std::string_view MouseY = "Mouse Y";
inline constexpr std::string_view MouseWheel = "Mouse ScrollWheel";

// Held suits lasting states, such as the sight check in GetActiveState; Pressed suits one-off
// starts such as an attack or a reload, where Held would ask again each frame.
inline bool Held(std::string_view name) { return engine::CrossPlatformInputManager::GetButton(name); }
inline bool Pressed(std::string_view name) { return engine::CrossPlatformInputManager::GetButtonDown(name); }
inline bool Released(std::string_view name) { return engine::CrossPlatformInputManager::GetButtonUp(name); }
inline float Axis(std::string_view name) { return engine::CrossPlatformInputManager::GetAxis(name); }
inline float AxisRaw(std::string_view name) { return engine::CrossPlatformInputManager::GetAxisRaw(name); }

}  // namespace Ferrox::Runtime::WeaponInput
