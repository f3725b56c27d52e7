#include "game/core/SaveObject.h"

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/platform/Base64.h"
#include "game/core/BinaryReader.h"
#include "game/core/BinaryWriter.h"
#include "game/core/KeyStore.h"
#include "game/core/SaveFormatError.h"

namespace OVFramework::Core {

namespace {

std::string Trim(std::string text) {
  auto white = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  std::size_t begin = 0, end = text.size();
  while (begin < end && white(text[begin])) ++begin;
  while (end > begin && white(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

}  // namespace

SaveValue* SaveObject::operator[](std::string_view key) const {
  auto found = index.find(key);
  return found == index.end() ? nullptr : _items[found->second].second.get();
}

SaveValue* SaveObject::Get(std::string_view key, SaveValue* defaultValue) const {
  auto found = index.find(key);
  return found == index.end() ? defaultValue : _items[found->second].second.get();
}

void SaveObject::Set(std::string_view key, std::unique_ptr<SaveValue> value) {
  auto found = index.find(key);
  if (found != index.end()) {
    _items[found->second].second = std::move(value);
    return;
  }
  index.emplace(std::string(key), _items.size());
  _items.emplace_back(std::string(key), std::move(value));
}

std::string SaveObject::ToString() const {
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  for (const auto& [key, value] : _items) json[key] = value ? value->ToString() : std::string();
  return Trim(json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

void SaveObject::WriteBinary(BinaryWriter& writer, KeyStore* keys) const {
  BinaryWriter::Nest nest(writer);
  // The count comes first, so collect what will really be written: absent values and keys the reader
  // would take for references are left out.
  std::vector<std::pair<const std::string*, const IBinarizable*>> written;
  written.reserve(_items.size());
  for (const auto& [key, value] : _items) {
    auto* binary = dynamic_cast<const IBinarizable*>(value.get());
    if (!binary) continue;
    if (keys && KeyStore::IsReference(key)) {
      engine::Log::Error("Save key '{}' refused: it would read back as a key reference", key);
      continue;
    }
    written.emplace_back(&key, binary);
  }
  writer.WriteInt32(static_cast<std::int32_t>(written.size()));
  for (auto [key, binary] : written) {
    if (keys)
      writer.WriteString(keys->Add(*key));
    else
      writer.WriteString(*key);
    writer.WriteByte(static_cast<std::uint8_t>(dynamic_cast<const SaveValue*>(binary)->GetSaveValueType()));
    binary->WriteBinary(writer, keys);
  }
}

void SaveObject::ReadBinary(BinaryReader& reader, KeyStore* keys) {
  BinaryReader::Nest nest(reader);
  // Each entry takes at least a key length byte and a type byte.
  std::int32_t count = reader.ReadCount(2);
  for (std::int32_t i = 0; i < count; ++i) {
    std::string key = reader.ReadString();
    if (keys) key = keys->Get(key);
    auto type = static_cast<SaveValueType>(reader.ReadByte());
    std::unique_ptr<SaveValue> value = SaveValue::Instantiate(type);
    // An unknown type carries no bytes we could skip; the entry is dropped.
    if (!value) continue;
    dynamic_cast<IBinarizable&>(*value).ReadBinary(reader, keys);
    Set(key, std::move(value));
  }
}

std::string SaveObject::ToBase64String() const {
  BinaryWriter writer;
  KeyStore keys;
  WriteBinary(writer, &keys);
  return engine::Base64::Encode(writer.PaddedBytes());
}

std::unique_ptr<SaveObject> SaveObject::FromBase64String(std::string_view text) {
  if (text.empty()) return nullptr;
  auto bytes = engine::Base64::Decode(text);
  if (!bytes) throw SaveFormatError("backend copy is not Base64");
  BinaryReader reader(*bytes);
  KeyStore keys;
  auto object = std::make_unique<SaveObject>();
  object->ReadBinary(reader, &keys);
  return object;
}

}  // namespace OVFramework::Core
