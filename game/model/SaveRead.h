#pragma once
// Typed reads from a loaded save object. A key that is absent gives nothing quietly; a value of the
// wrong kind gives nothing and a warning naming the owner and the key, so a damaged save loads what it
// can. Numbers saturate on the way to whole numbers.
#include <optional>
#include <string>
#include <string_view>

#include "game/core/SaveArray.h"
#include "game/core/SaveObject.h"
#include "game/core/SaveTag.h"

namespace OVFramework::Framework {

class SaveRead {
 public:
  static std::optional<int> Int(const Core::SaveObject& object, std::string_view key, std::string_view owner);
  static std::optional<bool> Bool(const Core::SaveObject& object, std::string_view key,
                                  std::string_view owner);
  static std::optional<std::string> String(const Core::SaveObject& object, std::string_view key,
                                           std::string_view owner);
  // The nested object under the key; null (with a warning when present but of another kind).
  static const Core::SaveObject* Object(const Core::SaveObject& object, std::string_view key,
                                        std::string_view owner);
  static const Core::SaveArray* Array(const Core::SaveObject& object, std::string_view key,
                                      std::string_view owner);
  // A save value that should be an object but is not.
  static void WarnNotObject(const Core::SaveValue* value, std::string_view owner);

  template <Core::SaveTagEnum E>
  static std::optional<int> Int(const Core::SaveObject& o, E key, std::string_view owner) {
    return Int(o, Core::EnumName(key), owner);
  }
  template <Core::SaveTagEnum E>
  static std::optional<bool> Bool(const Core::SaveObject& o, E key, std::string_view owner) {
    return Bool(o, Core::EnumName(key), owner);
  }
  template <Core::SaveTagEnum E>
  static std::optional<std::string> String(const Core::SaveObject& o, E key, std::string_view owner) {
    return String(o, Core::EnumName(key), owner);
  }
  template <Core::SaveTagEnum E>
  static const Core::SaveObject* Object(const Core::SaveObject& o, E key, std::string_view owner) {
    return Object(o, Core::EnumName(key), owner);
  }
  template <Core::SaveTagEnum E>
  static const Core::SaveArray* Array(const Core::SaveObject& o, E key, std::string_view owner) {
    return Array(o, Core::EnumName(key), owner);
  }
};

}  // namespace OVFramework::Framework
