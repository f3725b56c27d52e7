#pragma once
// The named axes and buttons table: built-in defaults and the JSON file that overrides them
// (Settings/Input.json: {"axes": [{"name": "Jump", "positiveButton": "Space", ...}, ...]}).
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputAxis.h"

namespace engine {

namespace InputSettings {

// Desktop names (Horizontal, Vertical, Mouse X/Y/ScrollWheel, Fire1–3, Jump, Submit, Cancel) and
// the game's buttons (Reload, Crouch, Run, Zoom, Weapon1–4, Pause, Grenade, Use).
std::vector<InputAxis> Defaults();

// Entries of the file replace the defaults of the same name; names the file lacks keep their
// defaults. An invalid entry is logged (naming `source` and the entry) and skipped; an unreadable
// or malformed document is logged and leaves `defaults` as they are.
std::vector<InputAxis> Parse(std::string_view json, std::string_view source, std::vector<InputAxis> defaults);
std::vector<InputAxis> Load(const std::filesystem::path& file, std::vector<InputAxis> defaults);

}  // namespace InputSettings

}  // namespace engine
