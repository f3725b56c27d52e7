#pragma once
// An object of the save tree: text keys in insertion order; replacing a key's value keeps its place.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/core/IBinarizable.h"
#include "game/core/KeyIndex.h"
#include "game/core/SaveTag.h"
#include "game/core/SaveValue.h"

namespace OVFramework::Core {

class SaveObject : public SaveValue, public IBinarizable {
 public:
  using Entry = std::pair<std::string, std::unique_ptr<SaveValue>>;

  SaveObject() = default;
  SaveObject(const SaveObject&) = delete;
  SaveObject& operator=(const SaveObject&) = delete;
  SaveObject(SaveObject&&) = default;
  SaveObject& operator=(SaveObject&&) = default;

  SaveValueType GetSaveValueType() const override { return SaveValueType::Object; }
  std::string ToString() const override;
  void WriteBinary(BinaryWriter& writer, KeyStore* keys) const override;
  void ReadBinary(BinaryReader& reader, KeyStore* keys) override;
  const IBinarizable* Binary() const override { return this; }

  // The value under the key; null when the key is absent (or holds an absent value).
  SaveValue* operator[](std::string_view key) const;
  template <SaveTagEnum E>
  SaveValue* operator[](E member) const {
    return (*this)[EnumName(member)];
  }
  SaveValue* Get(std::string_view key, SaveValue* defaultValue) const;
  template <SaveTagEnum E>
  SaveValue* Get(E member, SaveValue* defaultValue) const {
    return Get(EnumName(member), defaultValue);
  }
  // The value when it is of kind T (SaveObject, SaveArray, SaveNumber, ...), else null.
  template <class T>
  T* GetAs(std::string_view key) const {
    return dynamic_cast<T*>((*this)[key]);
  }
  template <class T, SaveTagEnum E>
  T* GetAs(E member) const {
    return dynamic_cast<T*>((*this)[member]);
  }

  bool Has(std::string_view key) const { return Find(key) != npos; }
  template <SaveTagEnum E>
  bool Has(E member) const {
    return Has(EnumName(member));
  }

  // Inserts or replaces; a null value is kept as an absent entry, which writing skips.
  void Set(std::string_view key, std::unique_ptr<SaveValue> value);
  void Set(std::string_view key, std::unique_ptr<SaveValue> value, std::string_view /*comment*/) {
    Set(key, std::move(value));
  }
  template <SaveTagEnum E>
  void Set(E member, std::unique_ptr<SaveValue> value) {
    Set(EnumName(member), std::move(value));
  }
  template <SaveTagEnum E>
  void Set(E member, std::unique_ptr<SaveValue> value, std::string_view /*comment*/) {
    Set(EnumName(member), std::move(value));
  }
  // Scalars, converted as SaveValue::From does.
  template <class K, class V>
  requires(!std::is_convertible_v<V, std::unique_ptr<SaveValue>>) void Set(K key, const V& value) {
    Set(key, SaveValue::From(value));
  }

  std::size_t Count() const { return _items.size(); }
  auto begin() const { return _items.begin(); }
  auto end() const { return _items.end(); }

  // JSON of the content as ToString has it; a display form that nothing reads back.
  std::string ToJsonString() const { return ToString(); }

  // The object's binary form alone in Base64, as the backend copy holds it.
  std::string ToBase64String() const;
  // Null for an empty text; otherwise reads one object from the start and ignores what follows.
  // Throws SaveFormatError for text that is not Base64 or data that is not an object.
  static std::unique_ptr<SaveObject> FromBase64String(std::string_view text);

 private:
  static constexpr std::size_t npos = KeyIndex::npos;
  // Most objects hold a handful of keys, for which a scan beats hashing; larger ones get an index.
  static constexpr std::size_t IndexThreshold = 12;
  std::size_t Find(std::string_view key) const;
  // Makes the index now when `expected` entries (a count already bounded by the data) will pass the
  // threshold, so that filling up rebuilds nothing.
  void PrepareFor(std::size_t expected);
  // Set for a key known to be absent, with its KeyIndex::Hash.
  void Append(std::string_view key, std::size_t hash, std::unique_ptr<SaveValue> value);

  std::vector<Entry, detail::SaveAllocator<Entry>> _items;
  KeyIndex index;  // empty below the threshold unless prepared
};

}  // namespace OVFramework::Core
