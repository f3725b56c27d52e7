/*
 * An ordered list of save values that is itself a save value, so arrays can nest. It is the sole
 * owner of its items, which makes it movable but not copyable. Items enter through Add, either as
 * ready pointers or as plain values converted by SaveValue::From, and leave as borrowed pointers.
 */
#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "game/core/IBinarizable.h"
#include "game/core/SaveValue.h"

namespace OVFramework::Core {

class SaveArray : public SaveValue, public IBinarizable {
 public:
  SaveArray() = default;
  SaveArray(const SaveArray&) = delete;
  SaveArray& operator=(const SaveArray&) = delete;
  SaveArray(SaveArray&&) = default;
  SaveArray& operator=(SaveArray&&) = default;

  SaveValueType GetSaveValueType() const override { return SaveValueType::Array; }
  std::string ToString() const override;
  void WriteBinary(BinaryWriter& writer, KeyStore* keys) const override;
  void ReadBinary(BinaryReader& reader, KeyStore* keys) override;
  // Lets a containing array write this one like any other item; a value that returns null here is
  // skipped.
  const IBinarizable* Binary() const override { return this; }

  // std::out_of_range outside 0..Count-1; null for an absent item.
  SaveValue* operator[](int position) const;
  int Count() const { return static_cast<int>(_items.size()); }

  // A null value is kept as an absent item, which writing skips.
  void Add(std::unique_ptr<SaveValue> value) { _items.push_back(std::move(value)); }
  void Add(std::unique_ptr<SaveValue> value, std::string_view /*comment*/) { Add(std::move(value)); }
  // The constraint sends owning pointers, including those to derived types such as SaveBool, to
  // the overload above; without it this template would be the closer match for them.
  template <class V>
  requires(!std::is_convertible_v<V, std::unique_ptr<SaveValue>>) void Add(const V& value) {
    Add(SaveValue::From(value));
  }

  // Iteration yields the owning pointers themselves, so check for null before use. An Add during
  // the loop can invalidate the iterators.
  auto begin() const { return _items.begin(); }
  auto end() const { return _items.end(); }

  std::string ToJsonString() const { return ToString(); }

 private:
  std::vector<std::unique_ptr<SaveValue>, detail::SaveAllocator<std::unique_ptr<SaveValue>>> _items;
};

}  // namespace OVFramework::Core
