#pragma once
// The player's settings, kept inside the save document under "CustomPrefs" so they travel with the save
// file and its backend copy. Three independent maps: a key may be in more than one.
#include <memory>
#include <string>
#include <string_view>

#include "game/core/SaveObject.h"

namespace OVFramework::Core {

class CustomPrefs {
 public:
  enum class SaveTag { Int = 0, String = 1, Float = 2 };

  static bool HasKey(std::string_view key);

  // Setting does not mark the save dirty; callers do that.
  static void SetInt(std::string_view key, int value);
  static void SetString(std::string_view key, std::string_view value);
  static void SetFloat(std::string_view key, float value);
  static int GetInt(std::string_view key, int defaultValue);
  static std::string GetString(std::string_view key, std::string_view defaultValue);
  static float GetFloat(std::string_view key, float defaultValue);

  // {"Int": {...}, "Float": {...}, "String": {...}}, in that order.
  static std::unique_ptr<SaveObject> Save();
  // Merges a saved form into the maps; keys it lacks keep their values. Ignores anything but an object.
  static void Load(const SaveValue* value);

  // Empties the maps (tests, and a fresh profile within one process).
  static void Clear();
};

}  // namespace OVFramework::Core

template <>
struct engine::EnumNames<OVFramework::Core::CustomPrefs::SaveTag> {
  static constexpr std::string_view names[] = {"Int", "String", "Float"};
};
