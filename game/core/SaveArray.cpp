/*
 * Turns an array of owned save values into JSON text or a counted binary list, and reads that list
 * back. In binary, a count comes first, then for each item a type byte followed by the item's own
 * data. Reading uses the type byte to build the right value, so both sides must keep this order.
 */
#include "game/core/SaveArray.h"

#include <algorithm>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "game/core/BinaryReader.h"
#include "game/core/BinaryWriter.h"

namespace OVFramework::Core {

SaveValue* SaveArray::operator[](int position) const {
  if (position < 0 || position >= Count()) throw std::out_of_range("save array position out of range");
  return _items[static_cast<std::size_t>(position)].get();
}

std::string SaveArray::ToString() const {
  nlohmann::ordered_json json = nlohmann::ordered_json::array();
  // Items go in as strings, even nested arrays: a true SaveBool gives ["1"], and an absent item
  // gives an empty string.
  for (const auto& value : _items) json.push_back(value ? value->ToString() : std::string());
  // The replace handler substitutes invalid UTF-8, where the default one would throw.
  return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void SaveArray::WriteBinary(BinaryWriter& writer, KeyStore* keys) const {
  BinaryWriter::Nest nest(writer);
  // Absent items are left out of the count, which is filled in once the items are out.
  const std::size_t countAt = writer.Size();
  writer.WriteInt32(0);
  std::int32_t count = 0;
  for (const auto& value : _items) {
    const IBinarizable* binary = value ? value->Binary() : nullptr;
    if (!binary) continue;
    writer.WriteByte(static_cast<std::uint8_t>(value->GetSaveValueType()));
    binary->WriteBinary(writer, keys);
    ++count;
  }
  // With three items of which one is null, the placeholder 0 becomes 2, matching what was really
  // written.
  writer.PatchInt32(countAt, count);
}

void SaveArray::ReadBinary(BinaryReader& reader, KeyStore* keys) {
  BinaryReader::Nest nest(reader);
  std::int32_t count = reader.ReadCount(1);
  // Caps the reservation, not the item count: a stored count of 1000000 reserves 4096 extra
  // places, and the vector grows further only as items are read.
  _items.reserve(_items.size() + std::min<std::size_t>(static_cast<std::size_t>(count), 4096));
  for (std::int32_t i = 0; i < count; ++i) {
    auto type = static_cast<SaveValueType>(reader.ReadByte());
    std::unique_ptr<SaveValue> value = SaveValue::ReadNew(type, reader, keys);
    // A null result is dropped, so Count can end up below the stored count. Items already in the
    // array stay in front of those read.
    if (!value) continue;
    _items.push_back(std::move(value));
  }
}

}  // namespace OVFramework::Core
