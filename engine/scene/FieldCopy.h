#pragma once
// Editor fields and how a clone copies them. A type lists its fields once:
//
//   template <class V> void Fields(V& v) { Base::Fields(v); v("speed", speed); v("target", target); }
//
// The same list drives JSON loading, cloning and validation. A visitor is called as
// v(name, field) or v(name, field, FieldFlags::Required).
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/scene/Ref.h"

namespace engine {

namespace FieldFlags {
inline constexpr unsigned None = 0;
inline constexpr unsigned Required = 1;  // validation reports an empty reference
}  // namespace FieldFlags

// Maps an object of the source tree to its counterpart in the clone (null when outside the tree).
class CloneContext {
 public:
  virtual ~CloneContext() = default;
  virtual Object* Map(const Object* source) const = 0;
};

namespace detail {

template <class T>
struct IsRef : std::false_type {};
template <class U>
struct IsRef<Ref<U>> : std::true_type {
  using Target = U;
};
template <class T>
struct IsVector : std::false_type {};
template <class U, class A>
struct IsVector<std::vector<U, A>> : std::true_type {};

struct FieldSlot {
  void* field;
  void (*copy)(void* dst, const void* src, const CloneContext& ctx);
};

template <class T>
void CopyInto(T& dst, const T& src, const CloneContext& ctx);

template <class T>
void CopySlot(void* dst, const void* src, const CloneContext& ctx) {
  CopyInto(*static_cast<T*>(dst), *static_cast<const T*>(src), ctx);
}

// Collects the addresses of a type's fields in listing order.
struct FieldCollector {
  std::vector<FieldSlot> slots;
  template <class T>
  void operator()(const char* /*name*/, T& field, unsigned /*flags*/ = 0) {
    slots.push_back({&field, &CopySlot<T>});
  }
};

template <class T>
concept HasFields = requires(T& t, FieldCollector& c) {
  t.Fields(c);
};

template <class T>
void CopyFieldsOf(T& dst, const T& src, const CloneContext& ctx) {
  FieldCollector to, from;
  dst.Fields(to);
  const_cast<T&>(src).Fields(from);
  for (size_t i = 0; i < to.slots.size() && i < from.slots.size(); ++i)
    to.slots[i].copy(to.slots[i].field, from.slots[i].field, ctx);
}

template <class T>
void CopyInto(T& dst, const T& src, const CloneContext& ctx) {
  if constexpr (IsRef<T>::value) {
    using U = typename IsRef<T>::Target;
    const Object* target = src.AsObject();
    Object* mapped = target ? ctx.Map(target) : nullptr;
    if (mapped)
      dst = Ref<U>(dynamic_cast<U*>(mapped));
    else
      dst = src;
  } else if constexpr (IsVector<T>::value && !std::is_same_v<T, std::vector<bool>>) {
    dst.resize(src.size());
    for (size_t i = 0; i < src.size(); ++i) CopyInto(dst[i], src[i], ctx);
  } else if constexpr (HasFields<T>) {
    CopyFieldsOf(dst, src, ctx);
  } else {
    dst = src;
  }
}

}  // namespace detail
}  // namespace engine
