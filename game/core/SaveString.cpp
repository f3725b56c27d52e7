/*
 * Gives a string its display text and its binary form. Only the display text is trimmed; the
 * binary form carries Value whole, so outer spaces survive a save and a load.
 */
#include "game/core/SaveString.h"

#include "game/core/BinaryReader.h"
#include "game/core/BinaryWriter.h"

namespace OVFramework::Core {

namespace {

bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

std::string SaveString::ToString() const {
  // The view shrinks without copying; an all-white text ends up empty.
  std::string_view text = Value;
  while (!text.empty() && IsWhite(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsWhite(text.back())) text.remove_suffix(1);
  return std::string(text);
}

void SaveString::WriteBinary(BinaryWriter& writer, KeyStore*) const { writer.WriteString(Value); }

void SaveString::ReadBinary(BinaryReader& reader, KeyStore*) { Value = reader.ReadString(); }

}  // namespace OVFramework::Core
