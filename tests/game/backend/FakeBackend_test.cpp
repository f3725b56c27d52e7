/*
 * Talks to the fake PlayFab server over HTTP with raw requests, leaving the game's own client out
 * of the loop. Each test gets its own started server and HttpClient; Post sends a request and
 * pumps until the answer is there, Json decodes it, and Login fetches the session ticket that
 * later requests carry in X-Authorization. What comes back over the wire is then compared with
 * what the fake says of itself, such as its request counts, stored data and port.
 */
#include "tools/fakebackend/FakeBackend.h"

#include <gtest/gtest.h>

#include "engine/platform/HttpClient.h"
#include "tests/game/backend/BackendFixture.h"

namespace backendtest {
namespace {

// Raw requests, to check the fake on its own terms.
class FakeBackendTest : public ::testing::Test {
 public:
  // The argument is a lifetime after which the fake stops by itself. ASSERT_TRUE returns from the
  // enclosing function and so cannot stand in a constructor; a failed start is recorded here and
  // the test body still runs.
  FakeBackendTest() { EXPECT_TRUE(fake.Start(30s)); }

  // Makes the asynchronous client look synchronous. A refused connection also comes through the
  // callback, as a response whose Received() is false, so callers can test a stopped server with
  // it.
  engine::HttpResponse Post(const std::string& call, const std::string& body, const std::string& ticket = "",
                            const std::string& type = "application/json") {
    std::optional<engine::HttpResponse> result;
    engine::HttpHeaders headers{{"Content-Type", type}};
    // An empty ticket leaves the header out altogether, as the login and the "no ticket" case
    // need.
    if (!ticket.empty()) headers.emplace_back("X-Authorization", ticket);
    http.Post(fake.BaseUrl() + "/Client/" + call, headers, body, 2000ms,
              [&](const engine::HttpResponse& response) { result = response; });
    EXPECT_TRUE(PumpUntil([&] { return result.has_value(); }));
    return result.value_or(engine::HttpResponse{});
  }

  // With exceptions switched off, a body that does not parse gives a discarded value here instead
  // of throwing.
  nlohmann::json Json(const engine::HttpResponse& response) {
    return nlohmann::json::parse(response.body, nullptr, false);
  }

  // CreateAccount lets an id the fake has not met log in, so a test needs no other setup for its
  // player. A missing ticket makes get throw, which fails the test at once.
  std::string Login(const std::string& customId) {
    auto body = nlohmann::json{{"TitleId", fake.TitleId()}, {"CustomId", customId}, {"CreateAccount", true}};
    return Json(Post("LoginWithCustomID", body.dump()))["data"]["SessionTicket"].get<std::string>();
  }

  FakeBackend fake;
  engine::HttpClient http;
};

TEST_F(FakeBackendTest, RequestsAreChecked) {
  std::string ticket = Login("d1");
  struct Case {
    const char* name;
    const char* call;
    const char* body;
    bool withTicket;
    const char* type;
    int status;
    const char* error;
  };
  // Each row breaks one rule and is otherwise acceptable, so the error can be put down to that
  // rule. For example, 101 rows are refused while the client tests ask for 100 and get them.
  const Case cases[] = {
      {"no ticket", "GetUserData", "{}", false, "application/json", 401, "NotAuthenticated"},
      {"wrong content type", "GetUserData", "{}", true, "text/plain", 400, "InvalidParams"},
      {"body not json", "GetUserData", "{", true, "application/json", 400, "InvalidParams"},
      {"wrong title", "LoginWithCustomID", R"({"TitleId":"OTHER","CustomId":"x","CreateAccount":true})",
       false, "application/json", 400, "InvalidTitleId"},
      {"unknown account without creation", "LoginWithCustomID", R"({"TitleId":"FAKE1","CustomId":"new"})",
       false, "application/json", 400, "AccountNotFound"},
      {"statistic value not a number", "UpdatePlayerStatistics",
       R"({"Statistics":[{"StatisticName":"Kills","Value":"5"}]})", true, "application/json", 400,
       "InvalidParams"},
      {"too many rows", "GetLeaderboard",
       R"({"StatisticName":"Kills","StartPosition":0,"MaxResultsCount":101})", true, "application/json", 400,
       "InvalidParams"},
      {"nothing to update", "UpdateUserData", R"({"Permission":"Public"})", true, "application/json", 400,
       "InvalidParams"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto response = Post(c.call, c.body, c.withTicket ? ticket : "", c.type);
    EXPECT_EQ(response.status, c.status);
    auto json = Json(response);
    EXPECT_EQ(json["error"], c.error);
    EXPECT_TRUE(json["errorCode"].is_number_integer());
  }
  // The ticket is valid, so the 404 comes from the unknown call name and not from a missing login.
  EXPECT_EQ(Post("NoSuchCall", "{}", ticket).status, 404);
}

// The version counts accepted updates, not keys: writing A and B together gives 1, removing A
// gives 2.
TEST_F(FakeBackendTest, DataVersionsCountUpdatesAndNullRemovesAKey) {
  std::string ticket = Login("d1");
  std::string id = *fake.PlayFabIdOf("d1");
  auto first = Json(Post("UpdateUserData", R"({"Data":{"A":"1","B":"2"},"Permission":"Public"})", ticket));
  EXPECT_EQ(first["data"]["DataVersion"], 1);
  // B is not named and so stays, with the Public permission of the first write, though this
  // request gives none.
  auto second = Json(Post("UpdateUserData", R"({"Data":{"A":null}})", ticket));
  EXPECT_EQ(second["data"]["DataVersion"], 2);
  EXPECT_EQ(fake.DataVersion(id), 2u);
  auto data = fake.UserData(id);
  EXPECT_EQ(data.count("A"), 0u);
  EXPECT_EQ(data["B"].Permission, "Public");
}

// A fault with a count uses itself up: a count of 2 gives 401, 401 and then 200. The transport
// fault below has no count and lasts until ClearFaults.
TEST_F(FakeBackendTest, FaultsCountDown) {
  std::string ticket = Login("d1");
  fake.InjectError(Call::GetTitleData, 1074, 2);
  EXPECT_EQ(Post("GetTitleData", "{}", ticket).status, 401);
  EXPECT_EQ(Post("GetTitleData", "{}", ticket).status, 401);
  EXPECT_EQ(Post("GetTitleData", "{}", ticket).status, 200);
  fake.InjectTransportFault(Call::GetTitleData, FakeBackend::TransportFault::Http500);
  EXPECT_EQ(Post("GetTitleData", "{}", ticket).status, 500);
  EXPECT_EQ(Post("GetTitleData", "{}", ticket).status, 500);
  fake.ClearFaults();
  EXPECT_EQ(Post("GetTitleData", "{}", ticket).status, 200);
  // Faulted answers count as requests too: three, then two with 500, then one after clearing make
  // 6.
  EXPECT_EQ(fake.Requests(Call::GetTitleData), 6);
}

TEST_F(FakeBackendTest, ARestartKeepsStateAndPort) {
  std::string ticket = Login("d1");
  int port = fake.Port();
  fake.Stop();
  EXPECT_FALSE(fake.Running());
  EXPECT_FALSE(Post("GetTitleData", "{}", ticket).Received());
  ASSERT_TRUE(fake.Start(30s));
  EXPECT_EQ(fake.Port(), port);
  // The ticket was issued before the stop, so sessions survive a restart along with the port.
  EXPECT_EQ(Post("GetTitleData", "{}", ticket).status, 200);
}

TEST_F(FakeBackendTest, StopsByItselfWhenItsLifetimeEnds) {
  FakeBackend shortLived;
  ASSERT_TRUE(shortLived.Start(100ms));
  EXPECT_TRUE(shortLived.Running());
  // The limit is far above the 100ms lifetime, so a slow machine does not fail the test.
  EXPECT_TRUE(PumpUntil([&] { return !shortLived.Running(); }, 3000ms));
  EXPECT_TRUE(shortLived.Start(30s));  // and can serve again
  EXPECT_TRUE(shortLived.Running());
}

TEST_F(FakeBackendTest, StoppingReleasesHeldAnswers) {
  std::string ticket = Login("d1");
  fake.SetDelay(10s);
  fake.InjectTransportFault(Call::GetTitleData, FakeBackend::TransportFault::Delay);
  std::optional<engine::HttpResponse> result;
  // Sent directly because Post would wait for the answer. The 20s time-out is longer than the 10s
  // hold, so the client does not give up first.
  http.Post(fake.BaseUrl() + "/Client/GetTitleData",
            {{"Content-Type", "application/json"}, {"X-Authorization", ticket}}, "{}", 20s,
            [&](const engine::HttpResponse& response) { result = response; });
  // The request must have reached the server before the stop, or there would be no held answer to
  // release.
  ASSERT_TRUE(PumpUntil([&] { return fake.Requests(Call::GetTitleData) == 1; }));
  auto start = std::chrono::steady_clock::now();
  fake.Stop();
  // Well below the 10s hold, so passing means that the hold was cut short and not waited out.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
  EXPECT_TRUE(PumpUntil([&] { return result.has_value(); }));
}

}  // namespace
}  // namespace backendtest
