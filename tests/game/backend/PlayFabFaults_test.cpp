// Every call of the client against every kind of fault the fake can inject: one failed answer, exactly
// once, in bounded time, and the game keeps going.
#include "tests/game/backend/BackendFixture.h"

namespace backendtest {
namespace {

enum class Report { Name, Message, Code };  // what the error text of an operation is

// One client method to put through the faults. The fault is armed on call, so call must be the
// endpoint that run really reaches; otherwise the operation would miss the fault and succeed.
struct Operation {
  const char* name;
  Call call;
  std::function<void(PlayFabManager&, Result&)> run;
  Report report;
};

// A deletion reaches the backend as UpdateUserData, so two rows share that call. The last member
// follows what each callback hands over: the publisher-data calls give a code, title data gives
// the message, the others give the error name.
const Operation kOperations[] = {
    {"profile", Call::GetPlayerProfile,
     [](PlayFabManager& m, Result& r) { m.ClientGetPlayerProfile(r.Dict()); }, Report::Name},
    {"avatar", Call::UpdateAvatarUrl,
     [](PlayFabManager& m, Result& r) { m.ClientUpdateUserAvatarUrl("2", r.Plain()); }, Report::Name},
    {"name", Call::UpdateUserTitleDisplayName,
     [](PlayFabManager& m, Result& r) { m.ClientUpdateUserDisplayName("Player55555", r.Plain()); },
     Report::Name},
    {"get data", Call::GetUserData,
     [](PlayFabManager& m, Result& r) { m.ClientGetUserData("App", r.Dict()); }, Report::Name},
    {"update data", Call::UpdateUserData,
     [](PlayFabManager& m, Result& r) { m.ClientUpdateUserData("App", "AAAA", r.Version()); }, Report::Name},
    {"delete data", Call::UpdateUserData,
     [](PlayFabManager& m, Result& r) { m.ClientDeleteUserData({"App"}, r.Version()); }, Report::Name},
    {"get publisher data", Call::GetUserPublisherData,
     [](PlayFabManager& m, Result& r) { m.ClientGetUserPublisherData(r.PubData()); }, Report::Code},
    {"update publisher data", Call::UpdateUserPublisherData,
     [](PlayFabManager& m, Result& r) { m.ClientUpdateUserPublisherData("k", "v", r.PubResult()); },
     Report::Code},
    {"submit", Call::UpdatePlayerStatistics,
     [](PlayFabManager& m, Result& r) {
       m.ClientUpdateStatistic({{"Kills", 2, 0}}, r.Plain());
     },
     Report::Name},
    {"top", Call::GetLeaderboard,
     [](PlayFabManager& m, Result& r) { m.ClientGetStatistic("Kills", r.Stat(), 100, 0); }, Report::Name},
    {"rank", Call::GetLeaderboardAroundPlayer,
     [](PlayFabManager& m, Result& r) { m.ClientGetUserStatisticRank("", "Kills", r.Stat(), 1); },
     Report::Name},
    {"values", Call::GetPlayerStatistics,
     [](PlayFabManager& m, Result& r) { m.ClientGetUserStatistic({"Kills"}, r.Values()); }, Report::Name},
    {"title data", Call::GetTitleData,
     [](PlayFabManager& m, Result& r) { m.ClientGetTitleData("cp", r.Dict()); }, Report::Message},
};

// How to arm a fault, and the name and code under which the client must report it. For operations
// that report a message, errorName serves as the text that must not appear alone.
struct Fault {
  const char* name;
  std::function<void(BackendTest&, Call)> inject;
  const char* errorName;
  PlayFabErrorCode code;
};

// Connection refused acts on the whole server and ignores the call, which is why the loop below
// starts the fake again in each round.
const Fault kFaults[] = {
    {"backend error", [](BackendTest& t, Call call) { t.fake.InjectError(call, 1000); }, "InvalidParams",
     PlayFabErrorCode::InvalidParams},
    {"held past the time-out",
     [](BackendTest& t, Call call) {
       t.UseShortTimeout();
       t.fake.InjectTransportFault(call, FakeBackend::TransportFault::Delay);
     },
     "ConnectionError", PlayFabErrorCode::ConnectionError},
    {"malformed json",
     [](BackendTest& t, Call call) {
       t.fake.InjectTransportFault(call, FakeBackend::TransportFault::MalformedJson);
     },
     "JsonParseError", PlayFabErrorCode::JsonParseError},
    {"http 500",
     [](BackendTest& t, Call call) {
       t.fake.InjectTransportFault(call, FakeBackend::TransportFault::Http500);
     },
     "ServiceUnavailable", PlayFabErrorCode::ServiceUnavailable},
    {"garbage data",
     [](BackendTest& t, Call call) {
       // The envelope is a valid success, but the fields inside have the wrong type: Data is a
       // number, DataVersion a string, Statistics an object, PlayerProfile an array. One body can
       // thus serve operations that read different fields.
       t.fake.InjectRawResponse(call, 200,
                                R"({"code":200,"status":"OK","data":{"Data":7,"DataVersion":"x",)"
                                R"("Leaderboard":1,"Statistics":{},"PlayerProfile":[],"DisplayName":1}})");
     },
     "JsonParseError", PlayFabErrorCode::JsonParseError},
    {"connection refused", [](BackendTest& t, Call) { t.fake.Stop(); }, "ConnectionError",
     PlayFabErrorCode::ConnectionError},
};

// Six faults times thirteen operations, less two skipped pairs, give 76 rounds on a single login.
// A fault that ended the login would fail its own round and spoil the ones after it.
TEST_F(BackendTest, EveryCallMeetsEveryFault) {
  LogIn();
  for (const auto& fault : kFaults)
    for (const auto& operation : kOperations) {
      // Calls whose success answer carries no fields cannot be told garbage from an empty answer.
      bool fieldless =
          operation.call == Call::UpdateAvatarUrl || operation.call == Call::UpdatePlayerStatistics;
      if (fieldless && std::string(fault.name) == "garbage data") continue;
      SCOPED_TRACE(std::string(fault.name) + " / " + operation.name);
      // The reset comes before inject on purpose: the server may have been stopped, old faults may
      // still be armed, and restoring the 2000ms settings after inject would undo a shortened
      // time-out.
      ASSERT_TRUE(fake.Start(30s));
      fake.ClearFaults();
      manager->SetSettings(Settings(2000ms));
      fault.inject(*this, operation.call);

      Result result;
      auto start = std::chrono::steady_clock::now();
      operation.run(*manager, result);
      ASSERT_TRUE(Wait(result));
      EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
      // The condition is never true, so this pumps for the full 20ms.
      PumpUntil([] { return false; }, 20ms);  // a second answer would show now
      EXPECT_EQ(result.calls, 1);
      EXPECT_FALSE(result.ok);
      // A failure must leave the payload holders empty, so that a caller cannot take half-read
      // data for a result.
      EXPECT_FALSE(result.dictionary.has_value());
      EXPECT_EQ(result.statistic, nullptr);
      EXPECT_FALSE(result.values.has_value());
      switch (operation.report) {
        case Report::Name:
          EXPECT_EQ(result.error, fault.errorName);
          break;
        case Report::Code:
          EXPECT_EQ(result.code, fault.code);
          break;
        // The wording differs from fault to fault, so the check asks only for some text that is
        // more than the bare error name.
        case Report::Message:
          EXPECT_FALSE(result.error.empty());
          EXPECT_NE(result.error, fault.errorName);
          break;
      }
      EXPECT_TRUE(manager->Authenticated());  // none of these faults ends the login
    }
}

}  // namespace
}  // namespace backendtest
