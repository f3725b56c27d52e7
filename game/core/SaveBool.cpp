/*
 * Stores the flag as a single byte; any nonzero byte reads as true, so 2 loads as true and is
 * written back as 1.
 */
#include "game/core/SaveBool.h"

#include "game/core/BinaryReader.h"
#include "game/core/BinaryWriter.h"

namespace OVFramework::Core {

void SaveBool::WriteBinary(BinaryWriter& writer, KeyStore*) const { writer.WriteByte(Value ? 1 : 0); }

void SaveBool::ReadBinary(BinaryReader& reader, KeyStore*) { Value = reader.ReadByte() != 0; }

}  // namespace OVFramework::Core
