/*
 * Stores listeners by event name and keeps publishing stable while handlers change the
 * subscriptions. Add files a listener under its channel and returns a token that can remove it.
 * Each publish holds a Publishing object, which copies the channel's list and raises a depth
 * counter. Removal during a publish only clears the alive flag, and the outermost Publishing then
 * compacts the channels. State is shared, so a running publish can outlast the bus.
 */
#include "engine/bus/EventBus.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <utility>

#include "engine/base/Log.h"

#if __has_include(<cxxabi.h>)
#include <cxxabi.h>
#define VARDOSK_HAS_CXXABI 1
#endif

namespace engine {

struct EventBus::State {
  // The transparent comparator lets find take a string_view without building a string.
  std::map<std::string, std::vector<std::shared_ptr<Listener>>, std::less<>> channels;
  int publishing = 0;  // nesting depth; removals wait until it is back to zero
  // Set when a token is cancelled during a publish, so dead listeners are waiting for Compact.
  bool dirty = false;
  std::set<std::string> reported;

  // Channels left empty are erased too, so names that are no longer used do not pile up. The
  // iterator comes from erase or next, as erasing invalidates the current one.
  void Compact() {
    for (auto it = channels.begin(); it != channels.end();) {
      std::erase_if(it->second, [](const auto& l) { return !l->alive; });
      it = it->second.empty() ? channels.erase(it) : std::next(it);
    }
    dirty = false;
  }
};

namespace {

// "(bool, std::string)" from the type of void(bool, std::string).
std::string SignatureName(const std::type_info& type) {
  // The raw type name is the fallback when it cannot be made readable.
  std::string name = type.name();
#ifdef VARDOSK_HAS_CXXABI
  int status = 0;
  if (char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status)) {
    name = readable;
    // The demangler allocates its result with malloc, so it is released with free.
    std::free(readable);
  }
#endif
  if (name.starts_with("void ")) name.erase(0, 5);
  constexpr std::string_view kLongString =
      "std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >";
  for (size_t at; (at = name.find(kLongString)) != std::string::npos;)
    name.replace(at, kLongString.size(), "std::string");
  return name;
}

}  // namespace

EventBus::EventBus() : state(std::make_shared<State>()) {}

EventBus::~EventBus() {
  // A publish still running (a handler destroyed the bus) must not call anyone else.
  for (auto& [name, listeners] : state->channels)
    for (auto& l : listeners) l->alive = false;
}

EventBus& EventBus::Default() {
  static EventBus bus;
  return bus;
}

Subscription EventBus::Add(std::string_view name, std::shared_ptr<Listener> listener) {
  auto it = state->channels.find(name);
  // The name is copied into a string only when its channel does not exist yet.
  if (it == state->channels.end())
    it = state->channels.emplace(std::string(name), decltype(it->second){}).first;
  it->second.push_back(listener);
  // Weak pointers let the token outlive the bus and keep it from extending the listener's life.
  std::weak_ptr<State> weakState = state;
  std::weak_ptr<Listener> weakListener = listener;
  return Subscription([weakState, weakListener, key = std::string(name)] {
    auto s = weakState.lock();
    auto l = weakListener.lock();
    // Cancelling twice, or after Clear or the bus's destruction, ends here.
    if (!s || !l || !l->alive) return;
    l->alive = false;
    // The flag alone already stops further calls; erasing is left to the end of the outermost
    // publish.
    if (s->publishing > 0) {
      s->dirty = true;
      return;
    }
    const auto channel = s->channels.find(key);
    if (channel == s->channels.end()) return;
    std::erase(channel->second, l);
    if (channel->second.empty()) s->channels.erase(channel);
  });
}

void EventBus::Clear() {
  // Running publishes still hold these listeners in their snapshots, so emptying the map alone
  // would not silence them.
  for (auto& [name, listeners] : state->channels)
    for (auto& l : listeners) l->alive = false;
  state->channels.clear();
}

int EventBus::CountListeners(std::string_view name) const {
  const auto it = state->channels.find(name);
  if (it == state->channels.end()) return 0;
  return static_cast<int>(
      std::count_if(it->second.begin(), it->second.end(), [](const auto& l) { return l->alive; }));
}

void EventBus::ReportMismatch(std::string_view name, const std::type_info& listener,
                              const std::type_info& published) {
  // The key joins event and both signatures, so a repeated mismatch fails to insert and is logged
  // only once.
  std::string key = std::string(name) + '\n' + listener.name() + '\n' + published.name();
  if (!state->reported.insert(std::move(key)).second) return;
  Log::Error("Event '{}' published with {} but a listener takes {}; that listener is skipped", name,
             SignatureName(published), SignatureName(listener));
}

EventBus::Publishing::Publishing(const std::shared_ptr<State>& s, std::string_view name) : state(s) {
  const auto it = state->channels.find(name);
  // Copying the shared pointers keeps each handler alive while it runs, even if it unsubscribes
  // itself. An unknown name leaves the snapshot empty.
  if (it != state->channels.end()) snapshot = it->second;
  ++state->publishing;
}

EventBus::Publishing::~Publishing() {
  // Being in a destructor, the decrement also happens when a handler throws. Nested publishes
  // leave the cleanup to the outermost one.
  if (--state->publishing == 0 && state->dirty) state->Compact();
}

}  // namespace engine
