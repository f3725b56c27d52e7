#pragma once
// A node of the save tree. Parents own their children; a null pointer stands for an absent value.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <string_view>

#include "game/core/SaveValueType.h"

namespace OVFramework::Core {

class BinaryReader;
class IBinarizable;
class KeyStore;

namespace detail {

// Small blocks of the save tree (nodes, short entry lists) come from per-thread free lists: a decoded
// save is hundreds of small blocks made and freed together, which the general allocator handles poorly.
// Freed blocks are kept for reuse, never returned to the system; larger blocks go to operator new.
void* AllocateSaveBlock(std::size_t size);
void FreeSaveBlock(void* block, std::size_t size) noexcept;

template <class T>
struct SaveAllocator {
  using value_type = T;
  SaveAllocator() = default;
  template <class U>
  SaveAllocator(const SaveAllocator<U>&) noexcept {}
  T* allocate(std::size_t count) {
    if (count > std::numeric_limits<std::size_t>::max() / sizeof(T)) throw std::bad_array_new_length();
    return static_cast<T*>(AllocateSaveBlock(count * sizeof(T)));
  }
  void deallocate(T* block, std::size_t count) noexcept { FreeSaveBlock(block, count * sizeof(T)); }
  template <class U>
  bool operator==(const SaveAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace detail

class SaveValue {
 public:
  virtual ~SaveValue() = default;

  // Every kind, through its virtual destructor, frees with its own size.
  static void* operator new(std::size_t size) { return detail::AllocateSaveBlock(size); }
  static void operator delete(void* block, std::size_t size) noexcept { detail::FreeSaveBlock(block, size); }

  virtual SaveValueType GetSaveValueType() const = 0;
  // For logs and debugging only: objects and arrays as JSON, numbers in their shortest form, bools "1"/"0".
  virtual std::string ToString() const = 0;

  // A new empty value of the kind (Object, Array, String "", Number 0, Bool false); null for any other.
  static std::unique_ptr<SaveValue> Instantiate(SaveValueType type);
  // A new value of the kind read from its binary form, as Instantiate and then ReadBinary would give;
  // null for any other kind, which carries no bytes to read.
  static std::unique_ptr<SaveValue> ReadNew(SaveValueType type, BinaryReader& reader, KeyStore* keys);

  // Conversions into a value.
  static std::unique_ptr<SaveValue> From(int value);
  static std::unique_ptr<SaveValue> From(std::int64_t value);
  static std::unique_ptr<SaveValue> From(float value);
  static std::unique_ptr<SaveValue> From(double value);
  static std::unique_ptr<SaveValue> From(bool value);
  static std::unique_ptr<SaveValue> From(std::string_view value);
  static std::unique_ptr<SaveValue> From(const char* value) {
    return From(std::string_view(value ? value : ""));
  }

  // Conversions out of a value: 0, "" or false for an absent value or another kind. Numbers are truncated
  // toward zero; NaN gives 0 and values beyond the target's range saturate, since files may hold anything.
  static int AsInt(const SaveValue* value);
  static std::int64_t AsLong(const SaveValue* value);
  static float AsFloat(const SaveValue* value);
  static double AsDouble(const SaveValue* value);
  static std::string AsString(const SaveValue* value);
  static bool AsBool(const SaveValue* value);

  // The value's binary form, when its kind has one (every kind here does).
  virtual const IBinarizable* Binary() const { return nullptr; }
  IBinarizable* Binary() { return const_cast<IBinarizable*>(static_cast<const SaveValue*>(this)->Binary()); }

 protected:
  SaveValue() = default;
};

}  // namespace OVFramework::Core
