#pragma once
// Keys fixed at build time. They only deter casual editing of local files (anyone holding the program
// can read them), so they come from one build setting instead of being spelled out in the code:
// VARDOSK_SAVE_KEY (32 hex digits) and VARDOSK_SAVEFILE_SALT (16 hex digits) in game/core/CMakeLists.txt.
#include <array>
#include <cstdint>
#include <span>

namespace OVFramework::Core::BuildSettings {

// The 16-byte key of the save file's cipher and check-word mask.
std::span<const std::uint8_t, 16> DefaultSaveGameKey();
// The 8-byte PBKDF2 salt of password-enciphered text files.
std::span<const std::uint8_t, 8> SaveFileSalt();

}  // namespace OVFramework::Core::BuildSettings
