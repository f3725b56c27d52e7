/*
 * Holds a number of the save tree and narrows it on request. The conversions saturate instead of
 * overflowing: 3e9 gives 2147483647 from ToInt, -2.9 gives -2, and NaN gives 0.
 */
#pragma once
#include <cstdint>

#include "game/core/IBinarizable.h"
#include "game/core/SaveValue.h"

namespace OVFramework::Core {

// Every number of the save tree is a double.
class SaveNumber : public SaveValue, public IBinarizable {
 public:
  SaveNumber() = default;
  explicit SaveNumber(double value) : Value(value) {}
  explicit SaveNumber(float value) : Value(value) {}
  explicit SaveNumber(int value) : Value(value) {}
  // A double holds integers exactly only up to 2^53, so larger values may be rounded:
  // 9007199254740993 becomes 9007199254740992.
  explicit SaveNumber(std::int64_t value) : Value(static_cast<double>(value)) {}

  SaveValueType GetSaveValueType() const override { return SaveValueType::Number; }
  std::string ToString() const override;
  void WriteBinary(BinaryWriter& writer, KeyStore* keys) const override;
  void ReadBinary(BinaryReader& reader, KeyStore* keys) override;
  const IBinarizable* Binary() const override { return this; }

  int ToInt() const;
  std::int64_t ToLong() const;
  float ToFloat() const;

  double Value = 0;
};

}  // namespace OVFramework::Core
