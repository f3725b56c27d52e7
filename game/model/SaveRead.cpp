/*
 * Looks up a key and checks the kind of its value before handing it out. The public readers all go
 * through Typed(), which decides between a quiet miss and a warning, and differ just in the kind
 * they ask for and in how they return it.
 */
#include "game/model/SaveRead.h"

#include "engine/base/Log.h"
#include "game/core/SaveArray.h"
#include "game/core/SaveBool.h"
#include "game/core/SaveNumber.h"
#include "game/core/SaveString.h"

namespace OVFramework::Framework {

namespace {

// Absence is tested before the cast, so only a value that is present but of another kind is
// logged. A text under CurrentLevel gives "Save: Region X.CurrentLevel is not a number; skipped"
// for the owner "Region X".
template <class T>
const T* Typed(const Core::SaveObject& object, std::string_view key, std::string_view owner,
               std::string_view kind) {
  const Core::SaveValue* value = object[key];
  if (!value) return nullptr;
  auto* typed = dynamic_cast<const T*>(value);
  if (!typed) engine::Log::Warning("Save: {}.{} is not {}; skipped", owner, key, kind);
  return typed;
}

}  // namespace

std::optional<int> SaveRead::Int(const Core::SaveObject& object, std::string_view key,
                                 std::string_view owner) {
  auto* number = Typed<Core::SaveNumber>(object, key, owner, "a number");
  if (!number) return std::nullopt;
  return Core::SaveValue::AsInt(number);
}

std::optional<bool> SaveRead::Bool(const Core::SaveObject& object, std::string_view key,
                                   std::string_view owner) {
  auto* flag = Typed<Core::SaveBool>(object, key, owner, "a bool");
  if (!flag) return std::nullopt;
  return flag->Value;
}

std::optional<std::string> SaveRead::String(const Core::SaveObject& object, std::string_view key,
                                            std::string_view owner) {
  auto* text = Typed<Core::SaveString>(object, key, owner, "a text");
  if (!text) return std::nullopt;
  return text->Value;
}

const Core::SaveObject* SaveRead::Object(const Core::SaveObject& object, std::string_view key,
                                         std::string_view owner) {
  return Typed<Core::SaveObject>(object, key, owner, "an object");
}

// The pointer leads into the loaded object and must not be used after that object is gone.
const Core::SaveArray* SaveRead::Array(const Core::SaveObject& object, std::string_view key,
                                       std::string_view owner) {
  return Typed<Core::SaveArray>(object, key, owner, "an array");
}

// A null value means there was nothing to load and stays quiet.
void SaveRead::WarnNotObject(const Core::SaveValue* value, std::string_view owner) {
  if (value) engine::Log::Warning("Save: {} is not an object; skipped", owner);
}

}  // namespace OVFramework::Framework
