#pragma once
// Weak handle to an engine object. get() answers null once the target is destroyed, like the
// destroyed-equals-null rule of the object model; keep a Ref, never a raw pointer, across frames.
#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/scene/Object.h"

namespace engine {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { Reset(target); }
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
      : life(other.LifeBlock()), ptr(other.RawUnchecked()) {}

  T* get() const { return life && life->object ? ptr : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }

  void Reset(T* target = nullptr) {
    ptr = target;
    life.reset();
    if (!target) return;
    const Object* object;
    if constexpr (std::is_base_of_v<Object, T>)
      object = target;
    else
      object = dynamic_cast<const Object*>(target);  // an interface implemented by a component
    if (object)
      life = object->Life();
    else
      ptr = nullptr;
  }

  // Compares the targets as seen now: a destroyed target equals null.
  template <class U>
  bool operator==(const Ref<U>& other) const {
    return static_cast<const void*>(AsObject()) == static_cast<const void*>(other.AsObject());
  }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  bool operator==(const T* other) const { return get() == other; }

  const std::shared_ptr<detail::LifeBlock>& LifeBlock() const { return life; }
  T* RawUnchecked() const { return ptr; }
  const Object* AsObject() const { return life && life->object ? life->object : nullptr; }

 private:
  std::shared_ptr<detail::LifeBlock> life;
  T* ptr = nullptr;
};

template <class T>
Ref<T> MakeRef(T* target) {
  return Ref<T>(target);
}

}  // namespace engine
