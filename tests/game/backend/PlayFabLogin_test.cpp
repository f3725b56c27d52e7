/*
 * Covers logging in, how a login fails, and where the settings for it come from. Login sends the
 * device id, the manager keeps the ticket and player id from the answer, and later calls send the
 * ticket; the tests watch this through the fake's record of requests, the OnAuthenticated event
 * and the captured log. Answers arrive only while the main loop is pumped, so tests wait before
 * they check. SettingsTest then covers the environment variables and backend.json that
 * PlayFabSettings::Load reads.
 */
#include <fstream>

#include "tests/game/backend/BackendFixture.h"

namespace backendtest {
namespace {

TEST_F(BackendTest, LoginCreatesTheAccountAndSendsTheTicketAfterwards) {
  Result login;
  manager->Login(kDevice, login.Plain());
  ASSERT_TRUE(Wait(login));
  EXPECT_TRUE(login.ok);
  EXPECT_EQ(login.error, "");
  EXPECT_TRUE(manager->Authenticated());
  // Without this check two empty ids would pass the comparison below.
  ASSERT_FALSE(OwnId().empty());
  EXPECT_EQ(manager->PlayfabId(), OwnId());

  auto body = fake.LastRequest(Call::LoginWithCustomID);
  EXPECT_EQ(body["TitleId"], fake.TitleId());
  EXPECT_EQ(body["CustomId"], kDevice);
  EXPECT_EQ(body["CreateAccount"], true);
  // A login has no ticket yet and must go out without the header; the data request further down is
  // the first to carry one.
  EXPECT_EQ(fake.LastAuthorization(Call::LoginWithCustomID), "");

  Result data;
  manager->ClientGetUserData("App", data.Dict());
  ASSERT_TRUE(Wait(data));
  EXPECT_TRUE(data.ok) << data.error;
  EXPECT_FALSE(fake.LastAuthorization(Call::GetUserData).empty());
}

TEST_F(BackendTest, ALaterLoginFindsTheSameAccount) {
  LogIn();
  std::string first = manager->PlayfabId();
  // Shares only the HTTP client with the first manager, so the equal player id has to come from
  // the account kept on the server.
  PlayFabManager second(Settings(2000ms), http.get());
  Result login;
  second.Login(kDevice, login.Plain());
  ASSERT_TRUE(Wait(login));
  EXPECT_TRUE(login.ok);
  EXPECT_EQ(second.PlayfabId(), first);
}

TEST_F(BackendTest, LoginFailures) {
  struct Case {
    const char* name;
    std::function<void(BackendTest&)> arrange;
    const char* error;
  };
  // Several rows inject a 200 with a valid envelope and spoil one thing in its data, which gives
  // JsonParseError. The same kind of damage in an error answer with status 400 gives
  // ServiceUnavailable, because the HTTP status then decides.
  const Case cases[] = {
      {"banned", [](BackendTest& t) { t.fake.InjectError(Call::LoginWithCustomID, 1002); }, "AccountBanned"},
      {"invalid", [](BackendTest& t) { t.fake.InjectError(Call::LoginWithCustomID, 1000); }, "InvalidParams"},
      {"slow",
       [](BackendTest& t) {
         t.UseShortTimeout();
         t.fake.InjectTransportFault(Call::LoginWithCustomID, FakeBackend::TransportFault::Delay);
       },
       "ConnectionError"},
      {"not json",
       [](BackendTest& t) {
         t.fake.InjectTransportFault(Call::LoginWithCustomID, FakeBackend::TransportFault::MalformedJson);
       },
       "JsonParseError"},
      {"http 500",
       [](BackendTest& t) {
         t.fake.InjectTransportFault(Call::LoginWithCustomID, FakeBackend::TransportFault::Http500);
       },
       "ServiceUnavailable"},
      {"server stopped", [](BackendTest& t) { t.fake.Stop(); }, "ConnectionError"},
      {"ticket of the wrong type",
       [](BackendTest& t) {
         t.fake.InjectRawResponse(
             Call::LoginWithCustomID, 200,
             R"({"code":200,"status":"OK","data":{"SessionTicket":5,"PlayFabId":"AB12"}})");
       },
       "JsonParseError"},
      {"player id missing",
       [](BackendTest& t) {
         t.fake.InjectRawResponse(Call::LoginWithCustomID, 200,
                                  R"({"code":200,"status":"OK","data":{"SessionTicket":"T-1"}})");
       },
       "JsonParseError"},
      {"ticket that would split a header",
       [](BackendTest& t) {
         // Decoded, the ticket holds a real line break. It is a string and passes a type check,
         // but in X-Authorization it would end the line and begin another header, so its content
         // has to be refused.
         t.fake.InjectRawResponse(
             Call::LoginWithCustomID, 200,
             R"({"code":200,"status":"OK","data":{"SessionTicket":"T\r\nX: 1","PlayFabId":"AB12"}})");
       },
       "JsonParseError"},
      {"no data",
       [](BackendTest& t) { t.fake.InjectRawResponse(Call::LoginWithCustomID, 200, R"({"code":200})"); },
       "JsonParseError"},
      {"error of the wrong shape",
       [](BackendTest& t) {
         t.fake.InjectRawResponse(Call::LoginWithCustomID, 400, R"({"code":400,"error":7,"errorCode":"x"})");
       },
       "ServiceUnavailable"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fake.ClearFaults();
    ASSERT_TRUE(fake.Start(30s));
    // A new manager has no login and the full time-out again. It is made before arrange, so that a
    // time-out shortened there is not overwritten.
    manager = std::make_unique<PlayFabManager>(Settings(2000ms), http.get());
    c.arrange(*this);
    engine::LogCapture log;
    std::vector<std::string> order;
    auto subscription = manager->OnAuthenticated.Subscribe(
        [&](bool ok) { order.push_back(ok ? "event true" : "event false"); });
    Result login;
    // Wraps the usual callback to note when it runs relative to the event.
    manager->Login(kDevice, [&](bool ok, const std::string& error) {
      order.push_back("callback");
      login.Plain()(ok, error);
    });
    auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(Wait(login));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
    EXPECT_FALSE(login.ok);
    EXPECT_EQ(login.error, c.error);
    EXPECT_FALSE(manager->Authenticated());
    EXPECT_EQ(manager->PlayfabId(), "");
    // Comparing the whole list shows the order and also that event and callback each came once.
    EXPECT_EQ(order, (std::vector<std::string>{"event false", "callback"}));
    EXPECT_TRUE(log.Contains("Error:", engine::LogLevel::Error));
  }
}

TEST_F(BackendTest, OnAuthenticatedTrueComesBeforeTheCallback) {
  std::vector<std::string> order;
  auto subscription = manager->OnAuthenticated.Subscribe([&](bool ok) {
    order.push_back(ok ? "event true" : "event false");
    // The state has to be set before the event goes out, so a subscriber can rely on it from
    // inside its handler.
    EXPECT_TRUE(manager->Authenticated());
  });
  bool done = false;
  manager->Login(kDevice, [&](bool, const std::string&) {
    order.push_back("callback");
    done = true;
  });
  ASSERT_TRUE(PumpUntil([&] { return done; }));
  EXPECT_EQ(order, (std::vector<std::string>{"event true", "callback"}));
}

TEST_F(BackendTest, WithoutATitleTheLoginFailsCleanlyAndTheGamePlaysOffline) {
  PlayFabSettings none;
  // Points at the fake although there is no title, so a request sent by mistake would show in
  // TotalRequests.
  none.BaseUrl = fake.BaseUrl();
  manager = std::make_unique<PlayFabManager>(none, http.get());
  engine::LogCapture log;
  // Starts as true, so that false at the end proves the event was raised.
  bool event = true;
  auto subscription = manager->OnAuthenticated.Subscribe([&](bool ok) { event = ok; });
  Result login;
  manager->Login(kDevice, login.Plain());
  EXPECT_EQ(login.calls, 0);  // delivered like any answer, on the main thread
  ASSERT_TRUE(Wait(login));
  EXPECT_FALSE(login.ok);
  EXPECT_EQ(login.error, "InvalidTitleId");
  EXPECT_FALSE(event);
  EXPECT_TRUE(log.Contains("No backend title is configured", engine::LogLevel::Info));
  EXPECT_FALSE(log.Contains("", engine::LogLevel::Warning)) << "playing offline is no failure";
  EXPECT_EQ(fake.TotalRequests(), 0);

  Result data;
  manager->ClientGetUserData("App", data.Dict());
  // A call without a login is answered before it returns, so no waiting is needed; the failed
  // login above was delivered later.
  EXPECT_EQ(data.calls, 1);
  EXPECT_EQ(data.error, "NotAuthenticated");
}

// Plain HTTP is accepted for the fake on this machine but not for another host. The refusal
// arrives like a failed connection.
TEST_F(BackendTest, APlainHttpBaseUrlOffTheMachineIsRefused) {
  PlayFabSettings settings = Settings(2000ms);
  settings.BaseUrl = "http://example.com";
  manager = std::make_unique<PlayFabManager>(settings, http.get());
  Result login;
  manager->Login(kDevice, login.Plain());
  ASSERT_TRUE(Wait(login));
  EXPECT_FALSE(login.ok);
  EXPECT_EQ(login.error, "ConnectionError");
}

TEST_F(BackendTest, CallbacksNeverOutliveTheManager) {
  LogIn();
  fake.InjectTransportFault(Call::GetUserData, FakeBackend::TransportFault::Delay);
  // The held answer falls within the 300ms pumped below, after the manager is gone.
  fake.SetDelay(100ms);
  bool called = false;
  manager->ClientGetUserData(
      "App", [&](bool, const std::string&, const std::optional<Dictionary>&) { called = true; });
  // The HTTP client belongs to the fixture and lives on, so the answer still has somewhere to
  // arrive. The callback refers to a local of the caller and must be dropped together with the
  // manager.
  manager.reset();
  PumpUntil([] { return false; }, 300ms);
  EXPECT_FALSE(called);
}

TEST_F(BackendTest, SecretsAreNeverLogged) {
  engine::LogCapture log(engine::LogLevel::Trace);
  LogIn();
  const std::string save = "U0VDUkVULVNBVkUtQ09OVEVOVFM=";
  Result update;
  manager->ClientUpdateUserData("App", save, update.Version());
  ASSERT_TRUE(Wait(update));
  // The injected errors bring the failure paths under the same check as the successful calls.
  fake.InjectError(Call::GetUserData, 1074);
  Result get;
  manager->ClientGetUserData("App", get.Dict());
  ASSERT_TRUE(Wait(get));
  fake.InjectError(Call::UpdateAvatarUrl, 1000);
  Result avatar;
  manager->ClientUpdateUserAvatarUrl("4", avatar.Plain());
  ASSERT_TRUE(Wait(avatar));
  // Comes last because NotAuthenticated on a title-data request drops the login, and further calls
  // would then be answered without a request.
  fake.InjectError(Call::GetTitleData, 1074);
  Result title;
  manager->ClientGetTitleData("cp", title.Dict());
  ASSERT_TRUE(Wait(title));

  std::string ticket = fake.LastAuthorization(Call::UpdateUserData);
  // An empty ticket would be found in every line and make the loop below meaningless.
  ASSERT_FALSE(ticket.empty());
  for (const auto& line : log.Lines()) {
    EXPECT_EQ(line.text.find(ticket), std::string::npos) << line.text;
    EXPECT_EQ(line.text.find(kDevice), std::string::npos) << line.text;
    EXPECT_EQ(line.text.find(OwnId()), std::string::npos) << line.text;
    EXPECT_EQ(line.text.find(save), std::string::npos) << line.text;
  }
}

// Both variables are cleared before and after each test: first so the developer's own environment
// does not count, then so a value set here does not reach later tests in the same process.
class SettingsTest : public BackendTest {
 protected:
  void SetUp() override {
    unsetenv("VARDOSK_TITLE_ID");
    unsetenv("VARDOSK_BACKEND_URL");
  }
  void TearDown() override {
    unsetenv("VARDOSK_TITLE_ID");
    unsetenv("VARDOSK_BACKEND_URL");
  }
  // The temporary stream is closed at the end of the statement, so the text is on disk before Load
  // reads it.
  void WriteFile(const std::string& text) { std::ofstream(folder / "backend.json") << text; }
};

TEST_F(SettingsTest, TitleIdSources) {
  struct Case {
    const char* name;
    const char* environment;  // null: unset
    const char* file;         // null: no file
    const char* titleId;
  };
  // The environment goes before the file, and an empty variable counts as unset. The title id
  // becomes part of the host name, so one with a dot or slash is dropped rather than used, and so
  // is one of 34 characters. Bad input leaves the id empty, which means playing without a backend.
  const Case cases[] = {
      {"nothing", nullptr, nullptr, ""},
      {"file", nullptr, R"({"titleId":"A1B2C"})", "A1B2C"},
      {"environment wins", "E9F8", R"({"titleId":"A1B2C"})", "E9F8"},
      {"empty environment falls back", "", R"({"titleId":"A1B2C"})", "A1B2C"},
      {"file that is not json", nullptr, "{titleId", ""},
      {"title id of the wrong type", nullptr, R"({"titleId":12})", ""},
      {"title id that would change the host", nullptr, R"({"titleId":"evil.com/x"})", ""},
      {"too long", "A123456789012345678901234567890123", nullptr, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Takes away the file of the previous row; removing one that does not exist is no error.
    std::filesystem::remove(folder / "backend.json");
    if (c.file) WriteFile(c.file);
    // An empty string is not null, so it sets the variable to an empty value, which is a case of
    // its own.
    if (c.environment)
      setenv("VARDOSK_TITLE_ID", c.environment, 1);
    else
      unsetenv("VARDOSK_TITLE_ID");
    auto settings = PlayFabSettings::Load();
    EXPECT_EQ(settings.TitleId, c.titleId);
    EXPECT_EQ(settings.Configured(), *c.titleId != '\0');
  }
}

// Without a BaseUrl the title id forms the host. With one, the title does not appear in the
// address, and a slash at its end is not doubled before Client.
TEST_F(SettingsTest, Addresses) {
  PlayFabSettings settings;
  settings.TitleId = "A1B2C";
  EXPECT_EQ(settings.Url("LoginWithCustomID"), "https://A1B2C.playfabapi.com/Client/LoginWithCustomID");
  settings.BaseUrl = "http://127.0.0.1:5000/";
  EXPECT_EQ(settings.Url("GetTitleData"), "http://127.0.0.1:5000/Client/GetTitleData");
  setenv("VARDOSK_BACKEND_URL", "http://127.0.0.1:6000", 1);
  EXPECT_EQ(PlayFabSettings::Load().BaseUrl, "http://127.0.0.1:6000");
}

TEST_F(SettingsTest, TheEnvironmentPointsTheDefaultManagerAtTheFake) {
  setenv("VARDOSK_TITLE_ID", fake.TitleId().c_str(), 1);
  setenv("VARDOSK_BACKEND_URL", fake.BaseUrl().c_str(), 1);
  // Takes no arguments and has to find its settings by itself, so the variables are set first.
  PlayFabManager fromEnvironment;
  Result login;
  fromEnvironment.Login(kDevice, login.Plain());
  ASSERT_TRUE(Wait(login));
  EXPECT_TRUE(login.ok) << login.error;
}

}  // namespace
}  // namespace backendtest
