/*
 * Converts a number to display text and to its binary form, a single double; SaveValue::ReadNew
 * reads that double itself, so both must agree.
 */
#include "game/core/SaveNumber.h"

#include "engine/base/Format.h"
#include "game/core/BinaryReader.h"
#include "game/core/BinaryWriter.h"

namespace OVFramework::Core {

std::string SaveNumber::ToString() const { return engine::FormatNumber(Value, ""); }

void SaveNumber::WriteBinary(BinaryWriter& writer, KeyStore*) const { writer.WriteDouble(Value); }

void SaveNumber::ReadBinary(BinaryReader& reader, KeyStore*) { Value = reader.ReadDouble(); }

}  // namespace OVFramework::Core
