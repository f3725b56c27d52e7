/*
 * Holds a text of the save tree, kept exactly as given.
 */
#pragma once
#include <string>

#include "game/core/IBinarizable.h"
#include "game/core/SaveValue.h"

namespace OVFramework::Core {

class SaveString : public SaveValue, public IBinarizable {
 public:
  SaveString() = default;
  explicit SaveString(std::string value) : Value(std::move(value)) {}

  // SaveValue::AsString casts statically on the strength of this tag, so no other class may return
  // String.
  SaveValueType GetSaveValueType() const override { return SaveValueType::String; }
  std::string ToString() const override;
  void WriteBinary(BinaryWriter& writer, KeyStore* keys) const override;
  void ReadBinary(BinaryReader& reader, KeyStore* keys) override;
  const IBinarizable* Binary() const override { return this; }

  std::string Value;
};

}  // namespace OVFramework::Core
