#pragma once
#include <cstdint>

namespace OVFramework::Core {

class BinaryReader;
class BinaryWriter;
class KeyStore;

// A value with a binary form. Without a key store, keys are written and read as they are.
class IBinarizable {
 public:
  virtual ~IBinarizable() = default;
  virtual void WriteBinary(BinaryWriter& writer, KeyStore* keys) const = 0;
  virtual void ReadBinary(BinaryReader& reader, KeyStore* keys) = 0;
};

}  // namespace OVFramework::Core
