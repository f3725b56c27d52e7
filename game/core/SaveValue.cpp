#include "game/core/SaveValue.h"

#include <atomic>
#include <cmath>
#include <limits>
#include <mutex>

#include "game/core/BinaryReader.h"
#include "game/core/SaveArray.h"
#include "game/core/SaveBool.h"
#include "game/core/SaveNumber.h"
#include "game/core/SaveObject.h"
#include "game/core/SaveString.h"

namespace OVFramework::Core {

#if defined(__SANITIZE_ADDRESS__)
#define VARDOSK_SAVE_POOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VARDOSK_SAVE_POOL 0
#endif
#endif
#ifndef VARDOSK_SAVE_POOL
#define VARDOSK_SAVE_POOL 1
#endif

namespace detail {

#if VARDOSK_SAVE_POOL

namespace {

constexpr std::size_t Granule = 16;  // operator new's alignment, which every block keeps
constexpr std::size_t MaxPooled = 256;
constexpr std::size_t Classes = MaxPooled / Granule;
constexpr std::size_t RegionBytes = 64 * 1024;

struct FreeBlock {
  FreeBlock* next;
};

std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / Granule; }

// Blocks left by threads that have ended, for any thread to take up.
struct SharedLists {
  std::mutex mutex;
  FreeBlock* heads[Classes] = {};
  std::atomic<bool> any{false};  // spares the lock while nothing has been handed over
};

SharedLists& Shared() {
  static auto* shared = new SharedLists;  // never destroyed: blocks may be freed during exit
  return *shared;
}

// Trivially destructible, so blocks can still be freed while static objects are destroyed.
struct LocalLists {
  FreeBlock* heads[Classes];
  char* bump;
  char* bumpEnd;
  bool started;
  bool ended;
};
thread_local LocalLists local{};

void Push(FreeBlock*& head, void* block) {
  auto* freed = static_cast<FreeBlock*>(block);
  freed->next = head;
  head = freed;
}

// Hands the thread's free blocks over when it ends.
struct Farewell {
  Farewell() = default;
  Farewell(const Farewell&) = delete;
  Farewell& operator=(const Farewell&) = delete;
  ~Farewell() {
    SharedLists& shared = Shared();
    std::lock_guard lock(shared.mutex);
    for (std::size_t c = 0; c < Classes; ++c) {
      while (FreeBlock* block = local.heads[c]) {
        local.heads[c] = block->next;
        Push(shared.heads[c], block);
        shared.any.store(true, std::memory_order_relaxed);
      }
    }
    local.ended = true;
  }
};
thread_local Farewell farewell;

void Start() {
  local.started = true;
  [[maybe_unused]] Farewell* registered = &farewell;  // odr-use registers its destructor
}

void* Refill(std::size_t c) {
  const std::size_t bytes = (c + 1) * Granule;
  if (!local.started) Start();
  SharedLists& shared = Shared();
  if (shared.any.load(std::memory_order_relaxed)) {
    std::lock_guard lock(shared.mutex);
    if (FreeBlock* block = shared.heads[c]) {
      if (local.ended) {
        shared.heads[c] = block->next;
      } else {
        // The whole list: the next allocations of this size need no lock.
        local.heads[c] = block->next;
        shared.heads[c] = nullptr;
      }
      return block;
    }
  }
  if (local.ended) return ::operator new(bytes);
  if (static_cast<std::size_t>(local.bumpEnd - local.bump) < bytes) {
    local.bump = static_cast<char*>(::operator new(RegionBytes));
    local.bumpEnd = local.bump + RegionBytes;
  }
  void* block = local.bump;
  local.bump += bytes;
  return block;
}

}  // namespace

void* AllocateSaveBlock(std::size_t size) {
  if (size > MaxPooled) return ::operator new(size);
  std::size_t c = ClassOf(size);
  if (FreeBlock* block = local.heads[c]) {
    local.heads[c] = block->next;
    return block;
  }
  return Refill(c);
}

void FreeSaveBlock(void* block, std::size_t size) noexcept {
  if (!block) return;
  if (size > MaxPooled) {
    ::operator delete(block);
    return;
  }
  std::size_t c = ClassOf(size);
  if (!local.started) Start();
  if (local.ended) {
    SharedLists& shared = Shared();
    std::lock_guard lock(shared.mutex);
    Push(shared.heads[c], block);
    shared.any.store(true, std::memory_order_relaxed);
    return;
  }
  Push(local.heads[c], block);
}

#else

// Under the address sanitizer every block is its own allocation, so misuse stays visible.
void* AllocateSaveBlock(std::size_t size) { return ::operator new(size); }
void FreeSaveBlock(void* block, std::size_t) noexcept { ::operator delete(block); }

#endif

}  // namespace detail

namespace {

// Kinds are told apart by their type, which is cheaper than a dynamic cast on the save path.
template <class T>
const T* As(const SaveValue* value, SaveValueType type) {
  return value && value->GetSaveValueType() == type ? static_cast<const T*>(value) : nullptr;
}

// Truncation toward zero that never leaves the target's range: a cast of NaN or of an out-of-range
// double is undefined behaviour.
template <class T>
T Saturate(double value) {
  if (std::isnan(value)) return 0;
  constexpr double low = static_cast<double>(std::numeric_limits<T>::min());
  // 2^63 is exactly representable while INT64_MAX is not; compare against the power of two.
  constexpr double high = static_cast<double>(std::numeric_limits<T>::max()) + 1.0;
  if (value <= low) return std::numeric_limits<T>::min();
  if (value >= high) return std::numeric_limits<T>::max();
  return static_cast<T>(value);
}

}  // namespace

std::unique_ptr<SaveValue> SaveValue::Instantiate(SaveValueType type) {
  switch (type) {
    case SaveValueType::Object:
      return std::make_unique<SaveObject>();
    case SaveValueType::Array:
      return std::make_unique<SaveArray>();
    case SaveValueType::String:
      return std::make_unique<SaveString>();
    case SaveValueType::Number:
      return std::make_unique<SaveNumber>();
    case SaveValueType::Bool:
      return std::make_unique<SaveBool>();
    default:
      return nullptr;
  }
}

std::unique_ptr<SaveValue> SaveValue::ReadNew(SaveValueType type, BinaryReader& reader, KeyStore* keys) {
  // Direct calls: readers meet the kinds in no predictable order, and each virtual hop mispredicts.
  switch (type) {
    case SaveValueType::Object: {
      auto object = std::make_unique<SaveObject>();
      object->SaveObject::ReadBinary(reader, keys);
      return object;
    }
    case SaveValueType::Array: {
      auto array = std::make_unique<SaveArray>();
      array->SaveArray::ReadBinary(reader, keys);
      return array;
    }
    case SaveValueType::String: {
      auto text = std::make_unique<SaveString>();
      text->SaveString::ReadBinary(reader, keys);
      return text;
    }
    case SaveValueType::Number:
      return std::make_unique<SaveNumber>(reader.ReadDouble());
    case SaveValueType::Bool:
      return std::make_unique<SaveBool>(reader.ReadByte() != 0);
    default:
      return nullptr;
  }
}

std::unique_ptr<SaveValue> SaveValue::From(int value) { return std::make_unique<SaveNumber>(value); }
std::unique_ptr<SaveValue> SaveValue::From(std::int64_t value) { return std::make_unique<SaveNumber>(value); }
std::unique_ptr<SaveValue> SaveValue::From(float value) { return std::make_unique<SaveNumber>(value); }
std::unique_ptr<SaveValue> SaveValue::From(double value) { return std::make_unique<SaveNumber>(value); }
std::unique_ptr<SaveValue> SaveValue::From(bool value) { return std::make_unique<SaveBool>(value); }
std::unique_ptr<SaveValue> SaveValue::From(std::string_view value) {
  return std::make_unique<SaveString>(std::string(value));
}

int SaveValue::AsInt(const SaveValue* value) {
  auto* number = As<SaveNumber>(value, SaveValueType::Number);
  return number ? number->ToInt() : 0;
}

std::int64_t SaveValue::AsLong(const SaveValue* value) {
  auto* number = As<SaveNumber>(value, SaveValueType::Number);
  return number ? number->ToLong() : 0;
}

float SaveValue::AsFloat(const SaveValue* value) {
  auto* number = As<SaveNumber>(value, SaveValueType::Number);
  return number ? number->ToFloat() : 0.0f;
}

double SaveValue::AsDouble(const SaveValue* value) {
  auto* number = As<SaveNumber>(value, SaveValueType::Number);
  return number ? number->Value : 0.0;
}

std::string SaveValue::AsString(const SaveValue* value) {
  auto* text = As<SaveString>(value, SaveValueType::String);
  return text ? text->Value : std::string();
}

bool SaveValue::AsBool(const SaveValue* value) {
  auto* flag = As<SaveBool>(value, SaveValueType::Bool);
  return flag ? flag->Value : false;
}

int SaveNumber::ToInt() const { return Saturate<int>(Value); }
std::int64_t SaveNumber::ToLong() const { return Saturate<std::int64_t>(Value); }

float SaveNumber::ToFloat() const {
  if (std::isnan(Value)) return 0.0f;
  constexpr double high = std::numeric_limits<float>::max();
  if (Value > high) return std::numeric_limits<float>::max();
  if (Value < -high) return -std::numeric_limits<float>::max();
  return static_cast<float>(Value);
}

}  // namespace OVFramework::Core
