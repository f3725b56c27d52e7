#pragma once
// Field annotations for the editor: a generated unique id, a scene picker and an item picker. They carry
// no behaviour at run time.
namespace OVFramework::Utilities {

struct UniqueIdAttribute {
  UniqueIdAttribute() = default;
  explicit UniqueIdAttribute(int length) : Length(length) {}
  explicit UniqueIdAttribute(bool isCustomEditor) : IsCustomEditor(isCustomEditor) {}
  int Length = 8;
  bool IsCustomEditor = true;
};

struct ScenePickerAttribute {
  bool showLabel = true;
};

struct ItemDataPickerAttribute {};

}  // namespace OVFramework::Utilities
