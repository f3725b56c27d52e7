#include "game/core/SaveObject.h"

#include <algorithm>
#include <tuple>
#include <utility>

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
  if (index.IsEmpty()) {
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

void SaveObject::PrepareFor(std::size_t expected) {
  if (expected <= IndexThreshold || !index.IsEmpty()) return;
  index.Rebuild(
      _items.size(), [this](std::size_t at) -> std::string_view { return _items[at].first; }, expected);
}

void SaveObject::Set(std::string_view key, std::unique_ptr<SaveValue> value) {
  auto keyAt = [this](std::size_t at) -> std::string_view { return _items[at].first; };
  if (index.IsEmpty()) {
    std::size_t at = Find(key);
    if (at != npos) {
      _items[at].second = std::move(value);
      return;
    }
    _items.emplace_back(std::piecewise_construct, std::forward_as_tuple(key),
                        std::forward_as_tuple(std::move(value)));
    if (_items.size() > IndexThreshold) index.Rebuild(_items.size(), keyAt);
    return;
  }
  // One hash for both the look-up and the insertion.
  std::size_t hash = KeyIndex::Hash(key);
  std::size_t at = index.Find(key, hash, keyAt);
  if (at != npos) {
    _items[at].second = std::move(value);
    return;
  }
  _items.emplace_back(std::piecewise_construct, std::forward_as_tuple(key),
                      std::forward_as_tuple(std::move(value)));
  index.Insert(_items.size() - 1, hash, _items.size(), keyAt);
}

void SaveObject::Append(std::string_view key, std::size_t hash, std::unique_ptr<SaveValue> value) {
  _items.emplace_back(std::piecewise_construct, std::forward_as_tuple(key),
                      std::forward_as_tuple(std::move(value)));
  auto keyAt = [this](std::size_t at) -> std::string_view { return _items[at].first; };
  if (!index.IsEmpty())
    index.Insert(_items.size() - 1, hash, _items.size(), keyAt);
  else if (_items.size() > IndexThreshold)
    index.Rebuild(_items.size(), keyAt);
}

std::string SaveObject::ToString() const {
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  for (const auto& [key, value] : _items) json[key] = value ? value->ToString() : std::string();
  return Trim(json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

void SaveObject::WriteBinary(BinaryWriter& writer, KeyStore* keys) const {
  BinaryWriter::Nest nest(writer);
  // The count comes first and counts what is really written (absent values and keys that the reader
  // would take for references are left out), so it is filled in once the entries are out.
  const std::size_t countAt = writer.Size();
  writer.WriteInt32(0);
  std::int32_t count = 0;
  for (const auto& [key, value] : _items) {
    if (!value) continue;
    if (keys && KeyStore::IsReference(key)) {
      engine::Log::Error("Save key '{}' refused: it would read back as a key reference", key);
      continue;
    }
    const IBinarizable* binary = value->Binary();
    if (!binary) continue;
    if (keys)
      keys->Write(writer, key);
    else
      writer.WriteString(key);
    writer.WriteByte(static_cast<std::uint8_t>(value->GetSaveValueType()));
    binary->WriteBinary(writer, keys);
    ++count;
  }
  writer.PatchInt32(countAt, count);
}

void SaveObject::ReadBinary(BinaryReader& reader, KeyStore* keys) {
  BinaryReader::Nest nest(reader);
  // Each entry takes at least a key length byte and a type byte.
  std::int32_t count = reader.ReadCount(2);
  // The count is bounded by the bytes left, but a planted one could still ask for a large block up front.
  std::size_t expected = _items.size() + std::min<std::size_t>(static_cast<std::size_t>(count), 4096);
  _items.reserve(expected);
  PrepareFor(expected);
  // A key new to the whole tree's store cannot be in this object yet, if it started empty: no look-up.
  const bool startedEmpty = _items.empty();
  std::string repaired;
  for (std::int32_t i = 0; i < count; ++i) {
    std::string_view key = reader.ReadStringView(repaired);
    // Resolved before the value is read: the value's own keys may add to the store. The position stays
    // valid as they do; the view of the data (or of `repaired`, which nothing else uses meanwhile) too.
    KeyStore::Resolved resolved{npos, false, 0};
    bool dangling = false;
    if (keys) {
      try {
        resolved = keys->ResolveEntry(key);
      } catch (const std::out_of_range&) {
        // Another writer's reference to no key: its value is still read, to stay in step, and dropped,
        // so the rest of the document survives.
        engine::Log::Warning("Save key reference '{}' names no key; the entry is dropped", key);
        dangling = true;
      }
    }
    auto type = static_cast<SaveValueType>(reader.ReadByte());
    std::unique_ptr<SaveValue> value = SaveValue::ReadNew(type, reader, keys);
    // An unknown type carries no bytes we could skip; the entry is dropped.
    if (!value || dangling) continue;
    if (!keys) {
      Set(key, std::move(value));
    } else if (resolved.added && startedEmpty) {
      Append(keys->At(resolved.position), resolved.hash, std::move(value));
    } else {
      Set(keys->At(resolved.position), std::move(value));
    }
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
