#include "engine/input/InputSettings.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/base/Log.h"

namespace engine {

namespace {

InputAxis Digital(std::string name, KeyCode positive, KeyCode altPositive = KeyCode::None) {
  InputAxis a;
  a.name = std::move(name);
  a.positiveButton = positive;
  a.altPositiveButton = altPositive;
  a.gravity = 1000;
  a.sensitivity = 1000;
  a.dead = 0.001f;
  return a;
}

InputAxis TwoWay(std::string name, KeyCode negative, KeyCode positive, KeyCode altNegative,
                 KeyCode altPositive) {
  InputAxis a;
  a.name = std::move(name);
  a.negativeButton = negative;
  a.positiveButton = positive;
  a.altNegativeButton = altNegative;
  a.altPositiveButton = altPositive;
  a.gravity = 3;
  a.sensitivity = 3;
  a.dead = 0.001f;
  a.snap = true;
  return a;
}

InputAxis Analog(std::string name, InputAxisType type, int axis, float sensitivity, float dead, bool invert) {
  InputAxis a;
  a.name = std::move(name);
  a.type = type;
  a.axis = axis;
  a.sensitivity = sensitivity;
  a.dead = dead;
  a.invert = invert;
  return a;
}

const char* TypeName(InputAxisType t) {
  switch (t) {
    case InputAxisType::KeyOrMouseButton:
      return "KeyOrMouseButton";
    case InputAxisType::MouseMovement:
      return "MouseMovement";
    case InputAxisType::JoystickAxis:
      return "JoystickAxis";
  }
  return "?";
}

// Reads one entry; returns false with `error` set when any field is wrong.
bool ReadEntry(const nlohmann::json& j, InputAxis& out, std::string& error) {
  if (!j.is_object()) return error = "is not an object", false;
  auto name = j.find("name");
  if (name == j.end() || !name->is_string() || name->get<std::string>().empty())
    return error = "has no name", false;
  out.name = name->get<std::string>();
  static const std::set<std::string> known = {"name",
                                              "negativeButton",
                                              "positiveButton",
                                              "altNegativeButton",
                                              "altPositiveButton",
                                              "gravity",
                                              "dead",
                                              "sensitivity",
                                              "snap",
                                              "invert",
                                              "type",
                                              "axis",
                                              "descriptiveName"};
  for (auto it = j.begin(); it != j.end(); ++it)
    if (!known.count(it.key())) return error = "has an unknown key '" + it.key() + "'", false;

  auto button = [&](const char* key, KeyCode& slot) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_string()) return error = std::string(key) + " is not a string", false;
    auto text = it->get<std::string>();
    if (text.empty()) return slot = KeyCode::None, true;
    auto code = ParseKeyCode(text);
    if (!code) return error = std::string(key) + " names no key: '" + text + "'", false;
    slot = *code;
    return true;
  };
  auto number = [&](const char* key, float& slot) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_number()) return error = std::string(key) + " is not a number", false;
    slot = it->get<float>();
    if (slot < 0) return error = std::string(key) + " is negative", false;
    return true;
  };
  auto flag = [&](const char* key, bool& slot) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_boolean()) return error = std::string(key) + " is not true or false", false;
    slot = it->get<bool>();
    return true;
  };
  if (!button("negativeButton", out.negativeButton) || !button("positiveButton", out.positiveButton) ||
      !button("altNegativeButton", out.altNegativeButton) ||
      !button("altPositiveButton", out.altPositiveButton) || !number("gravity", out.gravity) ||
      !number("dead", out.dead) || !number("sensitivity", out.sensitivity) || !flag("snap", out.snap) ||
      !flag("invert", out.invert))
    return false;
  if (auto it = j.find("type"); it != j.end()) {
    bool found = false;
    for (auto t :
         {InputAxisType::KeyOrMouseButton, InputAxisType::MouseMovement, InputAxisType::JoystickAxis})
      if (it->is_string() && it->get<std::string>() == TypeName(t)) out.type = t, found = true;
    if (!found) return error = "type must be KeyOrMouseButton, MouseMovement or JoystickAxis", false;
  }
  if (auto it = j.find("axis"); it != j.end()) {
    if (!it->is_number_integer() || it->get<int>() < 0)
      return error = "axis is not a whole number >= 0", false;
    out.axis = it->get<int>();
  }
  if (out.type == InputAxisType::MouseMovement && out.axis > 2)
    return error = "a MouseMovement axis is 0 (x), 1 (y) or 2 (wheel)", false;
  if (out.dead >= 1) return error = "dead must be below 1", false;
  return true;
}

}  // namespace

namespace InputSettings {

std::vector<InputAxis> Defaults() {
  using K = KeyCode;
  using T = InputAxisType;
  return {
      TwoWay("Horizontal", K::LeftArrow, K::RightArrow, K::A, K::D),
      TwoWay("Vertical", K::DownArrow, K::UpArrow, K::S, K::W),
      Analog("Horizontal", T::JoystickAxis, 0, 1, 0.19f, false),
      Analog("Vertical", T::JoystickAxis, 1, 1, 0.19f, true),
      Analog("Mouse X", T::MouseMovement, 0, 0.1f, 0, false),
      Analog("Mouse Y", T::MouseMovement, 1, 0.1f, 0, false),
      Analog("Mouse ScrollWheel", T::MouseMovement, 2, 0.1f, 0, false),
      Digital("Fire1", K::LeftControl, K::Mouse0),
      Digital("Fire2", K::LeftAlt, K::Mouse1),
      Digital("Fire3", K::LeftCommand, K::Mouse2),
      Digital("Jump", K::Space),
      Digital("Submit", K::Return, K::KeypadEnter),
      Digital("Cancel", K::Escape),
      Digital("Fire1", K::JoystickButton0),
      Digital("Fire2", K::JoystickButton1),
      Digital("Fire3", K::JoystickButton2),
      Digital("Jump", K::JoystickButton3),
      Digital("Submit", K::JoystickButton0),
      Digital("Cancel", K::JoystickButton1),
      Digital("Reload", K::R),
      Digital("Crouch", K::C),
      Digital("Run", K::LeftShift),
      Digital("Zoom", K::Mouse1),
      Digital("Weapon1", K::Alpha1),
      Digital("Weapon2", K::Alpha2),
      Digital("Weapon3", K::Alpha3),
      Digital("Weapon4", K::Alpha4),
      Digital("Pause", K::Escape, K::JoystickButton6),
      Digital("Grenade", K::G),
      Digital("Use", K::E),
  };
}

std::vector<InputAxis> Parse(std::string_view json, std::string_view source,
                             std::vector<InputAxis> defaults) {
  nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    Log::Error("{}: not a JSON object; using the built-in input axes", source);
    return defaults;
  }
  auto axes = doc.find("axes");
  if (axes == doc.end() || !axes->is_array()) {
    Log::Error("{}: no \"axes\" array; using the built-in input axes", source);
    return defaults;
  }
  std::vector<InputAxis> read;
  for (size_t i = 0; i < axes->size(); ++i) {
    InputAxis axis;
    std::string error;
    if (!ReadEntry((*axes)[i], axis, error)) {
      std::string label = axis.name.empty() ? "" : " '" + axis.name + "'";
      Log::Error("{}: axes[{}]{} {}; entry skipped", source, i, label, error);
      continue;
    }
    read.push_back(std::move(axis));
  }
  std::set<std::string> replaced;
  for (auto& a : read) replaced.insert(a.name);
  std::erase_if(defaults, [&](const InputAxis& a) { return replaced.count(a.name) > 0; });
  defaults.insert(defaults.end(), read.begin(), read.end());
  return defaults;
}

std::vector<InputAxis> Load(const std::filesystem::path& file, std::vector<InputAxis> defaults) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Log::Error("{}: cannot read; using the built-in input axes", file.string());
    return defaults;
  }
  std::stringstream text;
  text << in.rdbuf();
  return Parse(text.str(), file.string(), std::move(defaults));
}

}  // namespace InputSettings

}  // namespace engine
