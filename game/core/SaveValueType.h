#pragma once
// Also the type byte of the binary form, so the numbers are fixed.
#include <cstdint>

namespace OVFramework::Core {

enum class SaveValueType : std::uint8_t {
  Invalid = 0,
  Object = 1,
  Array = 2,
  String = 3,
  Number = 4,
  Bool = 5
};

}  // namespace OVFramework::Core
