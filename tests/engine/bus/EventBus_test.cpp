/*
 * Exercises a bus that hands published arguments to callables subscribed under a string name and
 * compares argument types at publish time. The tests watch it through vectors and counters that
 * the listeners capture by reference, so those locals have to outlive the subscriptions. A
 * listener stays attached while its token, or the set holding that token, is alive and not reset.
 * The later tests change the bus from inside a running publish, up to destroying it there.
 */
#include "engine/bus/EventBus.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace engine {
namespace {

TEST(EventBus, DeliversTypedArgumentsToListenersOfThatName) {
  EventBus bus;
  std::vector<std::string> got;
  SubscriptionSet subs;
  subs += bus.Subscribe("fwrs", [&] { got.push_back("reload started"); });
  subs += bus.Subscribe("fwztg", [&](bool on) { got.push_back(on ? "zoom on" : "zoom off"); });
  // The explicit template argument form takes a ready std::function and joins the same list as the
  // deduced form above. Listeners run in subscription order, so "zoom on" comes before "2 on".
  subs += bus.Subscribe<bool>(
      "fwztg", std::function<void(bool)>([&](bool on) { got.push_back(on ? "2 on" : "2 off"); }));
  subs += bus.Subscribe("hit", [&](int damage, const std::string& part) {
    got.push_back(std::to_string(damage) + " " + part);
    return true;  // a result is ignored
  });
  EXPECT_EQ(bus.CountListeners("fwztg"), 2);
  EXPECT_EQ(bus.CountListeners("fwre"), 0);

  bus.Publish("fwrs");
  bus.Publish("fwztg", true);
  bus.Publish("hit", 25, std::string("head"));
  bus.Publish("fwre");  // nobody listens
  EXPECT_EQ(got, (std::vector<std::string>{"reload started", "zoom on", "2 on", "25 head"}));

  subs.Clear();
  EXPECT_EQ(bus.CountListeners("fwztg"), 0);
  bus.Publish("fwztg", false);
  EXPECT_EQ(got.size(), 4u);
}

TEST(EventBus, MismatchedListenerIsSkippedAndReportedOnce) {
  EventBus bus;
  LogCapture log;
  int flags = 0;
  int plain = 0;
  int strings = 0;
  auto flag = bus.Subscribe("fwztg", [&](bool) { ++flags; });
  auto noArgs = bus.Subscribe("fwztg", [&] { ++plain; });
  auto text = bus.Subscribe("say", [&](const std::string&) { ++strings; });

  // The int 1 would convert to bool in a plain call, but the types must match exactly, so nothing
  // runs. Publishing twice shows that a repeated mismatch is not logged again.
  bus.Publish("fwztg", 1);  // int, not bool
  bus.Publish("fwztg", 1);
  EXPECT_EQ(flags, 0);
  EXPECT_EQ(plain, 0);
  EXPECT_EQ(log.Count("Event 'fwztg' published with (int) but a listener takes (bool)"), 1);
  EXPECT_EQ(log.Count("Event 'fwztg' published with (int) but a listener takes ()"), 1);

  // A listener without arguments is not called with some; the matching one still is.
  bus.Publish("fwztg", true);
  EXPECT_EQ(flags, 1);
  EXPECT_EQ(plain, 0);
  // The same listener was already reported for (int); a different published type counts as a new
  // mismatch.
  EXPECT_EQ(log.Count("published with (bool) but a listener takes ()"), 1);

  bus.Publish("say", "literal");  // const char*
  bus.Publish("say", std::string("owned"));
  EXPECT_EQ(strings, 1);
  EXPECT_EQ(log.Count("published with (char const*) but a listener takes (std::string)"), 1);
  EXPECT_TRUE(log.Contains("Event 'say'", LogLevel::Error));
}

TEST(EventBus, SubscribeAndUnsubscribeDuringPublish) {
  EventBus bus;
  std::vector<std::string> calls;
  // Declared ahead of the listeners so that their lambdas can capture the tokens and reset or fill
  // them while running.
  Subscription first, second, self, added;
  first = bus.Subscribe("e", [&] {
    calls.push_back("first");
    second.Reset();  // removed before its turn
    if (!added.Active()) added = bus.Subscribe("e", [&] { calls.push_back("added"); });
  });
  second = bus.Subscribe("e", [&] { calls.push_back("second"); });
  self = bus.Subscribe("e", [&] {
    calls.push_back("self");
    // Resetting before the nested publish keeps this listener out of it; otherwise it would call
    // itself without end.
    self.Reset();
    bus.Publish("e");  // nested publish sees the changes so far
  });

  // The outer pass runs first, which drops second and subscribes added, then self, whose nested
  // pass runs first and added. The outer pass does not reach added, because that listener joined
  // after the pass had begun.
  bus.Publish("e");
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "self", "first", "added"}));
  EXPECT_EQ(bus.CountListeners("e"), 2);

  calls.clear();
  bus.Publish("e");
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
}

TEST(EventBus, TokensOutliveTheBus) {
  auto bus = std::make_unique<EventBus>();
  int calls = 0;
  auto kept = bus->Subscribe("e", [&] { ++calls; });
  Subscription killer = bus->Subscribe("e", [&] { bus.reset(); });
  auto after = bus->Subscribe("e", [&] { ++calls; });
  bus->Publish("e");  // the bus dies mid-publish: nobody after the killer is called
  EXPECT_EQ(bus, nullptr);
  EXPECT_EQ(calls, 1);
  // Resetting a token whose bus is gone must do nothing. The token left in after goes through the
  // same case in its destructor.
  kept.Reset();
  killer.Reset();
}

TEST(EventBus, ClearEndsEveryListener) {
  EventBus bus;
  int calls = 0;
  auto token = bus.Subscribe("a", [&](float) { ++calls; });
  auto other = bus.Subscribe("b", [&] { ++calls; });
  bus.Clear();
  bus.Publish("a", 1.0f);
  bus.Publish("b");
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(bus.CountListeners("a") + bus.CountListeners("b"), 0);
  token.Reset();  // a no-op now
  // Clear detaches listeners but leaves the bus usable for new ones.
  auto again = bus.Subscribe("a", [&](float) { ++calls; });
  bus.Publish("a", 2.0f);
  EXPECT_EQ(calls, 1);
}

TEST(EventBus, DefaultBusIsShared) {
  EXPECT_EQ(&EventBus::Default(), &EventBus::Default());
  bool zoomed = false;
  {
    // The shared bus outlives this test, so the token has to detach the listener at the end of the
    // block; left behind, it would hold a dangling reference to zoomed.
    auto token = EventBus::Default().Subscribe("fwztg", [&](bool on) { zoomed = on; });
    EventBus::Default().Publish("fwztg", true);
  }
  EXPECT_TRUE(zoomed);
  EXPECT_EQ(EventBus::Default().CountListeners("fwztg"), 0);
}

}  // namespace
}  // namespace engine
