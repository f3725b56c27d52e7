/*
 * Takes message bindings from JSON to the handlers they name. The array is read into
 * MessageBinding objects, each is given a target object, and Invoke finds the handler by its
 * registered name and passes the argument in the handler's own parameter type. A second read
 * checks that an unsupported argument is reported.
 */
#include "engine/tween/MessageBinding.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/scene/FieldJson.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

struct Receiver : Behaviour {
  int number = 0;
  float amount = 0;
  std::string word;
  static void RegisterMessages(MessageMap<Receiver>& m) {
    m.Add("SetNumber", &Receiver::SetNumber);
    m.Add("SetAmount", &Receiver::SetAmount);
    m.Add("SetWord", &Receiver::SetWord);
  }
  void SetNumber(int v) { number = v; }
  void SetAmount(float v) { amount = v; }
  void SetWord(std::string v) { word = v; }
};

// Bindings written in a layout carry numbers and flags as well as text to their handlers.
TEST(MessageBinding, ArgumentsFromJsonReachTypedHandlers) {
  World world;
  GameObject* g = GameObject::Create("R");
  auto* r = g->AddComponent<Receiver>();
  auto json = nlohmann::json::parse(R"([
    {"message": "SetNumber", "argument": 7},
    {"message": "SetAmount", "argument": 0.5},
    {"message": "SetWord", "argument": "go"},
    {"message": "SetNumber"}
  ])");
  std::vector<MessageBinding> bindings;
  LoadContext ctx(nullptr, "layout");
  ASSERT_TRUE(detail::ReadJson(json, bindings, ctx, "onClick"));
  ASSERT_EQ(bindings.size(), 4u);
  // The JSON names no target, so it has to be set by hand before the first Invoke.
  for (auto& b : bindings) b.target = g;
  // Stops before the fourth binding, which would otherwise run without any value to pass.
  for (int i = 0; i < 3; ++i) bindings[static_cast<size_t>(i)].Invoke();
  EXPECT_EQ(r->number, 7);
  EXPECT_FLOAT_EQ(r->amount, 0.5f);
  EXPECT_EQ(r->word, "go");
  bindings[3].Invoke(MessageArg(12));  // no argument of its own: the caller's value
  EXPECT_EQ(r->number, 12);

  // A fresh context, so the error found below can only come from this read.
  LoadContext bad(nullptr, "layout");
  std::vector<MessageBinding> wrong;
  EXPECT_FALSE(detail::ReadJson(nlohmann::json::parse(R"([{"message": "X", "argument": [1]}])"), wrong, bad,
                                "onClick"));
  EXPECT_FALSE(bad.errors.empty());
}

}  // namespace
}  // namespace engine
