#include "game/core/SaveObject.h"

#include <algorithm>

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

std::size_t SaveObject::Find(std::string_view key) const {
  if (_items.size() <= IndexThreshold) {
    for (std::size_t i = 0; i < _items.size(); ++i)
      if (_items[i].first == key) return i;
    return npos;
  }
  return index.Find(key, [this](std::size_t at) -> std::string_view { return _items[at].first; });
}

SaveValue* SaveObject::operator[](std::string_view key) const {
  std::size_t at = Find(key);
  return at == npos ? nullptr : _items[at].second.get();
}

SaveValue* SaveObject::Get(std::string_view key, SaveValue* defaultValue) const {
  std::size_t at = Find(key);
  return at == npos ? defaultValue : _items[at].second.get();
}

void SaveObject::Set(std::string_view key, std::unique_ptr<SaveValue> value) {
  std::size_t at = Find(key);
  if (at != npos) {
    _items[at].second = std::move(value);
    return;
  }
  _items.emplace_back(std::string(key), std::move(value));
  if (_items.size() > IndexThreshold) {
    auto keyAt = [this](std::size_t at) -> std::string_view { return _items[at].first; };
    if (_items.size() == IndexThreshold + 1)
      index.Rebuild(_items.size(), keyAt);
    else
      index.Insert(_items.size() - 1, key, _items.size(), keyAt);
  }
}

std::string SaveObject::ToString() const {
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  for (const auto& [key, value] : _items) json[key] = value ? value->ToString() : std::string();
  return Trim(json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

void SaveObject::WriteBinary(BinaryWriter& writer, KeyStore* keys) const {
  BinaryWriter::Nest nest(writer);
  // The count comes first, so it counts what will really be written: absent values and keys that the
  // reader would take for references are left out.
  auto writes = [keys](const Entry& entry) {
    return entry.second && entry.second->Binary() && !(keys && KeyStore::IsReference(entry.first));
  };
  std::int32_t count = 0;
  for (const auto& entry : _items) {
    if (writes(entry))
      ++count;
    else if (entry.second && keys && KeyStore::IsReference(entry.first))
      engine::Log::Error("Save key '{}' refused: it would read back as a key reference", entry.first);
  }
  writer.WriteInt32(count);
  for (const auto& entry : _items) {
    if (!writes(entry)) continue;
    if (keys)
      keys->Write(writer, entry.first);
    else
      writer.WriteString(entry.first);
    writer.WriteByte(static_cast<std::uint8_t>(entry.second->GetSaveValueType()));
    entry.second->Binary()->WriteBinary(writer, keys);
  }
}

void SaveObject::ReadBinary(BinaryReader& reader, KeyStore* keys) {
  BinaryReader::Nest nest(reader);
  // Each entry takes at least a key length byte and a type byte.
  std::int32_t count = reader.ReadCount(2);
  // The count is bounded by the bytes left, but a planted one could still ask for a large block up front.
  _items.reserve(_items.size() + std::min<std::size_t>(static_cast<std::size_t>(count), 4096));
  for (std::int32_t i = 0; i < count; ++i) {
    std::string key = reader.ReadString();
    // Resolved before the value is read: the value's own keys may add to the store.
    if (keys) key = keys->Resolve(std::move(key));
    auto type = static_cast<SaveValueType>(reader.ReadByte());
    std::unique_ptr<SaveValue> value = SaveValue::Instantiate(type);
    // An unknown type carries no bytes we could skip; the entry is dropped.
    if (!value) continue;
    value->Binary()->ReadBinary(reader, keys);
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
