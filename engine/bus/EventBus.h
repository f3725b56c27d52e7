#pragma once
// String-keyed bus for gameplay notices: "fwrs" (reload started), "fwztg" (zoom toggled, bool on).
//
//   subs += EventBus::Default().Subscribe("fwztg", [this](bool on) { SetZoomed(on); });
//   EventBus::Default().Publish("fwztg", true);
//
// Typed: a listener is called only by a publish with the same argument types after decay, so a
// void(const std::string&) listener hears Publish(name, std::string(...)). There are no conversions:
// Publish(name, "text") sends const char*, Publish(name, 1) sends int, not float. A listener with no
// arguments is not called by a publish with arguments either. A mismatched listener is skipped and one
// error naming the event and both signatures is logged per event and pair of signatures.
//
// Same rules as Event: a publish walks a snapshot, so listeners may subscribe or unsubscribe (themselves
// or others) from a handler; a listener removed during a publish is not called after its removal, one
// added is first called by the next publish. Subscription tokens may outlive the bus. Main thread only.
#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/base/Event.h"

namespace engine {

namespace bus_detail {

template <class T>
struct CallOperator;
template <class C, class R, class... A>
struct CallOperator<R (C::*)(A...)> {
  using Function = std::function<void(A...)>;
};
template <class C, class R, class... A>
struct CallOperator<R (C::*)(A...) const> : CallOperator<R (C::*)(A...)> {};
template <class C, class R, class... A>
struct CallOperator<R (C::*)(A...) noexcept> : CallOperator<R (C::*)(A...)> {};
template <class C, class R, class... A>
struct CallOperator<R (C::*)(A...) const noexcept> : CallOperator<R (C::*)(A...)> {};

// Lambdas and functors with one non-template call operator.
template <class F>
concept DeducibleHandler = requires {
  &std::remove_cvref_t<F>::operator();
};

// Handlers get the published values as const references, so they may take them by value or by const
// reference, not by mutable or rvalue reference.
template <class T>
constexpr bool kAcceptableParameter =
    !std::is_reference_v<T> || (std::is_lvalue_reference_v<T> && std::is_const_v<std::remove_reference_t<T>>);

}  // namespace bus_detail

class EventBus {
 public:
  EventBus();
  ~EventBus();
  EventBus(const EventBus&) = delete;
  EventBus& operator=(const EventBus&) = delete;

  // The process-wide bus gameplay code uses.
  static EventBus& Default();

  // Subscribe<bool>("fwztg", handler). An empty handler gives an inactive token.
  template <class... Args>
  [[nodiscard]] Subscription Subscribe(std::string_view name,
                                       std::type_identity_t<std::function<void(Args...)>> handler) {
    return SubscribeTyped<Args...>(name, std::move(handler));
  }

  // Argument types taken from the callable: Subscribe("fwztg", [](bool on) { ... }).
  template <class F>
  requires bus_detail::DeducibleHandler<F>
  [[nodiscard]] Subscription Subscribe(std::string_view name, F&& handler) {
    using Function =
        typename bus_detail::CallOperator<decltype(&std::remove_cvref_t<F>::operator())>::Function;
    return SubscribeTyped(name, Function(std::forward<F>(handler)));
  }

  template <class... Args>
  void Publish(std::string_view name, Args... args) {
    using Signature = void(std::decay_t<Args>...);
    Publishing publishing(state, name);
    for (const auto& listener : publishing.Listeners()) {
      if (!listener->alive) continue;
      if (*listener->signature == typeid(Signature))
        static_cast<const TypedListener<std::decay_t<Args>...>&>(*listener).handler(args...);
      else
        ReportMismatch(name, *listener->signature, typeid(Signature));
    }
  }

  // Drops every listener; their tokens become no-ops.
  void Clear();
  int CountListeners(std::string_view name) const;

 private:
  struct Listener {
    virtual ~Listener() = default;
    const std::type_info* signature = nullptr;
    bool alive = true;
  };
  template <class... D>
  struct TypedListener final : Listener {
    std::function<void(const D&...)> handler;
  };
  struct State;

  // Snapshot of one event's listeners; keeps the bus state alive and defers removals while it exists.
  class Publishing {
   public:
    Publishing(const std::shared_ptr<State>& state, std::string_view name);
    ~Publishing();
    Publishing(const Publishing&) = delete;
    Publishing& operator=(const Publishing&) = delete;
    const std::vector<std::shared_ptr<Listener>>& Listeners() const { return snapshot; }

   private:
    std::shared_ptr<State> state;
    std::vector<std::shared_ptr<Listener>> snapshot;
  };

  template <class... Args>
  Subscription SubscribeTyped(std::string_view name, std::function<void(Args...)> handler) {
    static_assert((bus_detail::kAcceptableParameter<Args> && ...),
                  "bus handlers take arguments by value or by const reference");
    if (!handler) return {};
    auto listener = std::make_shared<TypedListener<std::decay_t<Args>...>>();
    listener->signature = &typeid(void(std::decay_t<Args>...));
    listener->handler = std::move(handler);
    return Add(name, std::move(listener));
  }
  Subscription Add(std::string_view name, std::shared_ptr<Listener> listener);
  void ReportMismatch(std::string_view name, const std::type_info& listener, const std::type_info& published);

  std::shared_ptr<State> state;
};

}  // namespace engine
