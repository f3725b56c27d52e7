/*
 * A save value for one flag, false until set or read, that supplies its own type tag and binary
 * form to whatever container writes it.
 */
#pragma once
#include "game/core/IBinarizable.h"
#include "game/core/SaveValue.h"

namespace OVFramework::Core {

class SaveBool : public SaveValue, public IBinarizable {
 public:
  SaveBool() = default;
  explicit SaveBool(bool value) : Value(value) {}

  SaveValueType GetSaveValueType() const override { return SaveValueType::Bool; }
  // Gives digits rather than true or false, and SaveArray places this text in its JSON.
  std::string ToString() const override { return Value ? "1" : "0"; }
  void WriteBinary(BinaryWriter& writer, KeyStore* keys) const override;
  void ReadBinary(BinaryReader& reader, KeyStore* keys) override;
  const IBinarizable* Binary() const override { return this; }

  bool Value = false;
};

}  // namespace OVFramework::Core
