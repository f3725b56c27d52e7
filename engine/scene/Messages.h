/*
 * Wraps member functions of a component type as handlers that can be called by name with a loosely
 * typed argument. MessageMap::Add stores a lambda that casts the component back to T and calls the
 * method; if the method takes a parameter, ConvertArg first fits the argument to its type. When it
 * does not fit, the method is not called and nothing is reported.
 */
#pragma once
// Named messages: operations a component type exposes by name, for animation events, buttons
// bound from layouts and broadcasts such as "StartEffect".
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <variant>

namespace engine {

class Object;
class Component;

// The optional argument of a message.
using MessageArg = std::variant<std::monostate, int, float, std::string, Object*>;

using MessageHandler = std::function<void(Component&, const MessageArg&)>;

namespace detail {
// Returns false and leaves `out` alone when the argument does not fit. Numbers cross over, with
// floats cut toward zero (2.9 becomes 2), but a bool accepts only an int.
template <class A>
bool ConvertArg(const MessageArg& arg, A& out) {
  using D = std::decay_t<A>;
  if constexpr (std::is_same_v<D, int>) {
    if (auto* i = std::get_if<int>(&arg)) return out = *i, true;
    if (auto* f = std::get_if<float>(&arg)) return out = static_cast<int>(*f), true;
  } else if constexpr (std::is_same_v<D, float>) {
    if (auto* f = std::get_if<float>(&arg)) return out = *f, true;
    if (auto* i = std::get_if<int>(&arg)) return out = static_cast<float>(*i), true;
  } else if constexpr (std::is_same_v<D, bool>) {
    if (auto* i = std::get_if<int>(&arg)) return out = *i != 0, true;
  } else if constexpr (std::is_same_v<D, std::string>) {
    if (auto* s = std::get_if<std::string>(&arg)) return out = *s, true;
  } else if constexpr (std::is_pointer_v<D>) {
    // An object of another class still counts as converted, so the method runs and receives null.
    if (auto* o = std::get_if<Object*>(&arg)) return out = dynamic_cast<D>(*o), true;
    if (std::holds_alternative<std::monostate>(arg)) return out = nullptr, true;
  }
  return false;
}
}  // namespace detail

// Filled by a type's static `RegisterMessages(MessageMap<T>&)`.
template <class T>
class MessageMap {
 public:
  template <class C>
  requires std::is_base_of_v<C, T>
  void Add(std::string name, void (C::*method)()) {
    // The cast is unchecked: a handler may only be given a component that is a T. Adding a name
    // again replaces its earlier handler.
    handlers[std::move(name)] = [method](Component& c, const MessageArg&) { (static_cast<T&>(c).*method)(); };
  }
  template <class C, class A>
  requires std::is_base_of_v<C, T>
  void Add(std::string name, void (C::*method)(A)) {
    handlers[name] = [method, name](Component& c, const MessageArg& arg) {
      std::decay_t<A> value{};
      if (detail::ConvertArg(arg, value)) (static_cast<T&>(c).*method)(value);
    };
  }
  std::unordered_map<std::string, MessageHandler> handlers;
};

}  // namespace engine
