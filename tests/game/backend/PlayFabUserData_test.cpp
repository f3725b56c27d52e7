/*
 * Drives PlayFabManager's profile, user-data and publisher-data calls against a fake backend and
 * checks what reaches the callback, the backend and the local store. A typical test logs in,
 * arranges the fake's state or next answer, passes a callback made by a Result, and calls Wait
 * before it reads that Result. Calls refused up front, for lack of a login or for an empty key,
 * report synchronously, so those tests check the Result without waiting. The data version is
 * shared state: the manager holds it and also keeps it in the KeyValueStore under
 * "PlayFabDataVersion", which is why several tests look at both.
 */
#include "tests/game/backend/BackendFixture.h"

namespace backendtest {
namespace {

// Splices data into the success envelope as raw JSON, without quoting or escaping, so the argument
// must itself be a JSON value: Ok("{}") gives {"code":200,"status":"OK","data":{}}. Malformed
// field types can be put inside an envelope that is still well formed.
std::string Ok(const std::string& data) { return R"({"code":200,"status":"OK","data":)" + data + "}"; }

// No test step may log in before these loops, because the point is that each call ends in its own
// callback with NotAuthenticated rather than being queued or sent.
TEST_F(BackendTest, EveryCallBeforeTheLoginFailsAtOnce) {
  struct Case {
    const char* name;
    // The callback type differs from call to call, so each lambda picks the matching one from the
    // Result; the checks in the loop can then be the same for all cases.
    std::function<void(PlayFabManager&, Result&)> call;
    bool logged;  // profile and data calls log "Must login playfab first!", the others stay quiet
  };
  const Case cases[] = {
      {"profile", [](PlayFabManager& m, Result& r) { m.ClientGetPlayerProfile(r.Dict()); }, true},
      {"avatar", [](PlayFabManager& m, Result& r) { m.ClientUpdateUserAvatarUrl("3", r.Plain()); }, true},
      {"name", [](PlayFabManager& m, Result& r) { m.ClientUpdateUserDisplayName("Player12345", r.Plain()); },
       true},
      {"get data", [](PlayFabManager& m, Result& r) { m.ClientGetUserData("App", r.Dict()); }, true},
      {"get data of a player",
       [](PlayFabManager& m, Result& r) { m.ClientGetUserData("AB12", "App", r.Dict()); }, true},
      {"update data", [](PlayFabManager& m, Result& r) { m.ClientUpdateUserData("App", "x", r.Version()); },
       true},
      {"update dictionary",
       [](PlayFabManager& m, Result& r) {
         m.ClientUpdateUserData(Dictionary{{"a", "b"}}, r.Version());
       },
       true},
      {"delete data", [](PlayFabManager& m, Result& r) { m.ClientDeleteUserData({"App"}, r.Version()); },
       true},
      {"submit",
       [](PlayFabManager& m, Result& r) {
         m.ClientUpdateStatistic({{"Kills", 1, 0}}, r.Plain());
       },
       false},
      {"submit nothing", [](PlayFabManager& m, Result& r) { m.ClientUpdateStatistic({}, r.Plain()); }, false},
      {"top", [](PlayFabManager& m, Result& r) { m.ClientGetStatistic("Kills", r.Stat(), 100, 0); }, false},
      {"rank", [](PlayFabManager& m, Result& r) { m.ClientGetUserStatisticRank("", "Kills", r.Stat(), 1); },
       false},
      {"values", [](PlayFabManager& m, Result& r) { m.ClientGetUserStatistic({"Kills"}, r.Values()); },
       false},
      {"title data", [](PlayFabManager& m, Result& r) { m.ClientGetTitleData("cp", r.Dict()); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new capture for each case keeps the expected count at 0 or 1 for this call alone, without
    // messages from earlier cases.
    engine::LogCapture log;
    Result result;
    c.call(*manager, result);
    EXPECT_EQ(result.calls, 1);  // synchronously, before any dispatcher drain
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, "NotAuthenticated");
    EXPECT_FALSE(result.dictionary.has_value());
    EXPECT_EQ(result.statistic, nullptr);
    EXPECT_EQ(log.Count("Must login playfab first!"), c.logged ? 1 : 0);
  }

  // Publisher calls report failure as a PlayFabErrorCode instead of an error text, so they need
  // their own table and check result.code.
  struct PublisherCase {
    const char* name;
    std::function<void(PlayFabManager&, Result&)> call;
  };
  const PublisherCase publisher[] = {
      {"get", [](PlayFabManager& m, Result& r) { m.ClientGetUserPublisherData(r.PubData()); }},
      {"update",
       [](PlayFabManager& m, Result& r) { m.ClientUpdateUserPublisherData("k", "v", r.PubResult()); }},
  };
  for (const auto& c : publisher) {
    SCOPED_TRACE(c.name);
    engine::LogCapture log;
    Result result;
    c.call(*manager, result);
    EXPECT_EQ(result.calls, 1);
    EXPECT_EQ(result.code, PlayFabErrorCode::NotAuthenticated);
    EXPECT_EQ(log.Count("Must login playfab first!"), 1);
  }
  // Covers both loops at once: not one of the refused calls may have produced a request of any
  // type.
  EXPECT_EQ(fake.TotalRequests(), 0);
}

// The overloads that take a player id treat "" as a missing login even when the manager is logged
// in, so an unset id doesn't fall back to the own player.
TEST_F(BackendTest, AnEmptyPlayerIdCountsAsNoLogin) {
  LogIn();
  engine::LogCapture log;
  Result data;
  manager->ClientGetUserData("", std::vector<std::string>{"App"}, data.Dict());
  EXPECT_EQ(data.calls, 1);
  EXPECT_EQ(data.error, "NotAuthenticated");
  Result publisher;
  manager->ClientGetUserPublisherData("", publisher.PubData());
  EXPECT_EQ(publisher.code, PlayFabErrorCode::NotAuthenticated);
  // One message from each of the two calls above, since the capture spans both.
  EXPECT_EQ(log.Count("Must login playfab first!"), 2);
  EXPECT_EQ(fake.Requests(Call::GetUserData), 0);
}

TEST_F(BackendTest, ProfileWithNameAvatarAndCountry) {
  LogIn();
  fake.SetCountry(OwnId(), "DE");
  Result name, avatar, profile;
  manager->ClientUpdateUserDisplayName("Player123456", name.Plain());
  manager->ClientUpdateUserAvatarUrl("7", avatar.Plain());
  // The two updates are in flight together, so both must have finished before the fake's stored
  // name and avatar are compared.
  ASSERT_TRUE(Wait(name) && Wait(avatar));
  EXPECT_TRUE(name.ok) << name.error;
  EXPECT_TRUE(avatar.ok) << avatar.error;
  EXPECT_EQ(fake.DisplayName(OwnId()), "Player123456");
  EXPECT_EQ(fake.AvatarUrl(OwnId()), "7");

  manager->ClientGetPlayerProfile(profile.Dict());
  ASSERT_TRUE(Wait(profile));
  ASSERT_TRUE(profile.ok) << profile.error;
  EXPECT_EQ(profile.dictionary,
            (Dictionary{{"AvatarUrl", "7"}, {"DisplayName", "Player123456"}, {"CountryCode", "DE"}}));
  // The profile request has to ask for avatar, name and locations explicitly; the country in the
  // result is taken from the locations.
  auto constraints = fake.LastRequest(Call::GetPlayerProfile)["ProfileConstraints"];
  EXPECT_EQ(constraints["ShowAvatarUrl"], true);
  EXPECT_EQ(constraints["ShowDisplayName"], true);
  EXPECT_EQ(constraints["ShowLocations"], true);
}

// With no country set for the player the CountryCode key is missing altogether, while avatar and
// name are present as empty strings. Callers can tell "no location" from a location whose country
// is unknown.
TEST_F(BackendTest, ProfileWithoutLocationsHasTwoKeys) {
  LogIn();
  Result profile;
  manager->ClientGetPlayerProfile(profile.Dict());
  ASSERT_TRUE(Wait(profile));
  ASSERT_TRUE(profile.ok);
  EXPECT_EQ(profile.dictionary, (Dictionary{{"AvatarUrl", ""}, {"DisplayName", ""}}));
}

TEST_F(BackendTest, ProfileAnswers) {
  LogIn();
  struct Case {
    const char* name;
    const char* data;
    std::optional<Dictionary> expected;  // nullopt: a failure with JsonParseError
  };
  // The rules behind the table: a missing name or avatar becomes "", CountryCode appears as soon
  // as Locations has an entry and comes from the first one, and a field of the wrong type fails
  // the whole profile instead of being skipped. So [FR, US] gives "FR", [{"City":"X"}] gives "",
  // and [] gives no key.
  const Case cases[] = {
      {"location without a country", R"({"PlayerProfile":{"DisplayName":"A","Locations":[{"City":"X"}]}})",
       Dictionary{{"AvatarUrl", ""}, {"DisplayName", "A"}, {"CountryCode", ""}}},
      {"empty locations", R"({"PlayerProfile":{"AvatarUrl":"2","Locations":[]}})",
       Dictionary{{"AvatarUrl", "2"}, {"DisplayName", ""}}},
      {"first location counts",
       R"({"PlayerProfile":{"Locations":[{"CountryCode":"FR"},{"CountryCode":"US"}]}})",
       Dictionary{{"AvatarUrl", ""}, {"DisplayName", ""}, {"CountryCode", "FR"}}},
      {"no profile", R"({})", std::nullopt},
      {"profile not an object", R"({"PlayerProfile":[1]})", std::nullopt},
      {"name not a text", R"({"PlayerProfile":{"DisplayName":12}})", std::nullopt},
      {"locations not a list", R"({"PlayerProfile":{"Locations":{"CountryCode":"DE"}}})", std::nullopt},
      {"country not a text", R"({"PlayerProfile":{"Locations":[{"CountryCode":49}]}})", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fake.InjectRawResponse(Call::GetPlayerProfile, 200, Ok(c.data));
    Result profile;
    manager->ClientGetPlayerProfile(profile.Dict());
    ASSERT_TRUE(Wait(profile));
    EXPECT_EQ(profile.ok, c.expected.has_value());
    EXPECT_EQ(profile.dictionary, c.expected);
    EXPECT_EQ(profile.error, c.expected ? "" : "JsonParseError");
  }
}

TEST_F(BackendTest, AvatarAndNameErrors) {
  LogIn();
  engine::LogCapture log;
  // The callback gets the short error name, while the message text "Avatar rejected" is expected
  // only in the log, at Error level.
  fake.InjectError(Call::UpdateAvatarUrl, 1000, "InvalidParams", "Avatar rejected", -1);
  Result avatar, name;
  manager->ClientUpdateUserAvatarUrl("x", avatar.Plain());
  manager->ClientUpdateUserDisplayName("ab", name.Plain());  // the backend wants 3 to 25 characters
  ASSERT_TRUE(Wait(avatar) && Wait(name));
  EXPECT_EQ(avatar.error, "InvalidParams");
  EXPECT_TRUE(log.Contains("Avatar rejected", engine::LogLevel::Error));
  EXPECT_FALSE(name.ok);
  EXPECT_EQ(name.error, "InvalidParams");
  // Neither error may end the session; the manager still counts as logged in.
  EXPECT_TRUE(manager->Authenticated());
}

TEST_F(BackendTest, UserDataRoundTrip) {
  LogIn();
  Result update;
  manager->ClientUpdateUserData("App", "AAECAwQ=", update.Version());
  ASSERT_TRUE(Wait(update));
  ASSERT_TRUE(update.ok) << update.error;
  // The first write for this player yields version 1, and the manager must take it over both in
  // memory and in the store, as the next two checks show.
  EXPECT_EQ(update.version, 1u);
  EXPECT_EQ(manager->DataVerion(), 1u);
  EXPECT_EQ(engine::KeyValueStore::Default().GetInt("PlayFabDataVersion"), 1);
  auto stored = fake.UserData(OwnId());
  ASSERT_EQ(stored.count("App"), 1u);
  EXPECT_EQ(stored["App"].Value, "AAECAwQ=");
  EXPECT_EQ(stored["App"].Permission, "Public");
  // The caller passed no permission, so the manager itself must send "Public"; without it other
  // players could not read the record.
  EXPECT_EQ(fake.LastRequest(Call::UpdateUserData)["Permission"], "Public");

  struct Case {
    const char* name;
    std::function<void(PlayFabManager&, Result&)> call;
    // Here nullopt stands for a success that found nothing: ok stays true and error stays empty,
    // but no dictionary is handed over.
    std::optional<Dictionary> expected;
  };
  // A private record shows that reading all of one's own keys isn't limited to public data.
  fake.SetUserData(OwnId(), "Other", "1", "Private");
  const Case cases[] = {
      {"one key", [](PlayFabManager& m, Result& r) { m.ClientGetUserData("App", r.Dict()); },
       Dictionary{{"App", "AAECAwQ="}}},
      {"a key without data", [](PlayFabManager& m, Result& r) { m.ClientGetUserData("Missing", r.Dict()); },
       std::nullopt},
      {"all keys",
       [](PlayFabManager& m, Result& r) { m.ClientGetUserData(std::vector<std::string>{}, r.Dict()); },
       Dictionary{{"App", "AAECAwQ="}, {"Other", "1"}}},
      {"empty key means all", [](PlayFabManager& m, Result& r) { m.ClientGetUserData("", r.Dict()); },
       Dictionary{{"App", "AAECAwQ="}, {"Other", "1"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Result result;
    c.call(*manager, result);
    ASSERT_TRUE(Wait(result));
    EXPECT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.dictionary, c.expected);
  }
}

TEST_F(BackendTest, AnotherPlayersDataShowsOnlyPublicRecords) {
  LogIn();
  std::string other = fake.AddPlayer("other-device");
  fake.SetUserData(other, "App", "pub", "Public");
  fake.SetUserData(other, "Secret", "priv", "Private");
  Result result;
  // An empty key list asks for all keys, so the missing "Secret" is due to its permission and not
  // to the request.
  manager->ClientGetUserData(other, std::vector<std::string>{}, result.Dict());
  ASSERT_TRUE(Wait(result));
  EXPECT_EQ(result.dictionary, (Dictionary{{"App", "pub"}}));
  EXPECT_EQ(fake.LastRequest(Call::GetUserData)["PlayFabId"], other);
}

TEST_F(BackendTest, AnEmptyKeyIsInvalidWithoutARequest) {
  LogIn();
  // A version other than zero makes it visible that the refused update still hands the current
  // version, 4, to its callback.
  manager->SetDataVerion(4);
  Result data, publisher;
  manager->ClientUpdateUserData("", "value", data.Version());
  manager->ClientUpdateUserPublisherData("", "value", publisher.PubResult());
  EXPECT_EQ(data.calls, 1);
  EXPECT_FALSE(data.ok);
  EXPECT_EQ(data.error, "InvalidParams");
  EXPECT_EQ(data.version, 4u);
  EXPECT_EQ(publisher.calls, 1);
  EXPECT_EQ(publisher.code, PlayFabErrorCode::InvalidParams);
  // The sum is zero only if neither kind of update was sent.
  EXPECT_EQ(fake.Requests(Call::UpdateUserData) + fake.Requests(Call::UpdateUserPublisherData), 0);
  manager->ClientUpdateUserData("", "value", nullptr);  // no callback: nothing happens
}

TEST_F(BackendTest, TheSameVersionTwiceIsWrittenOnce) {
  LogIn();
  // Each stored value raises the player's version by one, so six of them lead to 6 and the update
  // below to 7.
  for (int i = 0; i < 6; ++i) fake.SetUserData(OwnId(), "k", std::to_string(i));
  Result first;
  manager->ClientUpdateUserData("App", "a", first.Version());
  ASSERT_TRUE(Wait(first));
  // This has to be an ASSERT, because the injected answer further down repeats the number 7 and
  // would prove nothing if the first version were different.
  ASSERT_EQ(first.version, 7u);
  EXPECT_EQ(engine::KeyValueStore::Default().GetInt("PlayFabDataVersion"), 7);

  engine::KeyValueStore::Default().SetInt("PlayFabDataVersion", 99);  // any write would show
  // The server answers with the version the manager already holds. The store must then be left
  // alone, so the 99 planted above survives.
  fake.InjectRawResponse(Call::UpdateUserData, 200, Ok(R"({"DataVersion":7})"), 1);
  Result second;
  manager->ClientUpdateUserData("App", "b", second.Version());
  ASSERT_TRUE(Wait(second));
  EXPECT_TRUE(second.ok);
  EXPECT_EQ(second.version, 7u);
  EXPECT_EQ(engine::KeyValueStore::Default().GetInt("PlayFabDataVersion"), 99);
}

// The answer is 2^40, whose low 32 bits are all zero. A cut to 32 bits anywhere on the way would
// show up as 0.
TEST_F(BackendTest, AnAnsweredVersionPast32BitsIsKeptWhole) {
  LogIn();
  fake.InjectRawResponse(Call::UpdateUserData, 200, Ok(R"({"DataVersion":1099511627776})"), 1);
  Result update;
  manager->ClientUpdateUserData("App", "a", update.Version());
  ASSERT_TRUE(Wait(update));
  EXPECT_TRUE(update.ok);
  EXPECT_EQ(update.version, std::int64_t{1} << 40);
  EXPECT_EQ(manager->DataVerion(), std::int64_t{1} << 40);
  // Read with GetLong, since 2^40 doesn't fit the int that the other tests read with GetInt.
  EXPECT_EQ(engine::KeyValueStore::Default().GetLong("PlayFabDataVersion"), std::int64_t{1} << 40);
}

TEST_F(BackendTest, DataVerionReadsTheStoreWhileZero) {
  engine::KeyValueStore::Default().SetInt("PlayFabDataVersion", 42);
  // Each new manager starts with version zero in memory, so its first DataVerion() has to come
  // from the store. That is why a separate manager reads back every value set by the one before.
  PlayFabManager fresh(Settings(2000ms), http.get());
  EXPECT_EQ(fresh.DataVerion(), 42u);
  fresh.SetDataVerion(5);
  EXPECT_EQ(engine::KeyValueStore::Default().GetInt("PlayFabDataVersion"), 5);
  // 0xFFFFFFF0 is 4294967280, above the largest signed 32-bit value, so the next manager would
  // read a negative number if the store kept it as a signed int.
  fresh.SetDataVerion(0xFFFFFFF0u);
  PlayFabManager later(Settings(2000ms), http.get());
  EXPECT_EQ(later.DataVerion(), 0xFFFFFFF0u);
  later.SetDataVerion(std::int64_t{1} << 40);  // past 32 bits: kept whole, never negative
  PlayFabManager latest(Settings(2000ms), http.get());
  EXPECT_EQ(latest.DataVerion(), std::int64_t{1} << 40);
  // A store written by an earlier build holds a 32-bit version's bits in a signed int.
  engine::KeyValueStore::Default().SetInt("PlayFabDataVersion", -16);
  PlayFabManager legacy(Settings(2000ms), http.get());
  // The stored -16 is read as unsigned 32 bits: 4294967296 - 16 = 4294967280, which is 0xFFFFFFF0.
  EXPECT_EQ(legacy.DataVerion(), 0xFFFFFFF0u);
}

TEST_F(BackendTest, UserDataFailuresReportTheErrorAndKeepTheVersion) {
  LogIn();
  // Any failure below must leave this 3 in place, both in the callback and in the manager.
  manager->SetDataVerion(3);
  struct Case {
    const char* name;
    std::function<void(BackendTest&)> arrange;
    const char* error;
  };
  // Groups of causes share one error name: a timeout and a stopped server both give
  // ConnectionError, HTTP 500 gives ServiceUnavailable, and an unreadable body or a DataVersion
  // that is missing, a text or a fraction gives JsonParseError.
  const Case cases[] = {
      {"not authenticated", [](BackendTest& t) { t.fake.InjectError(Call::UpdateUserData, 1074); },
       "NotAuthenticated"},
      {"invalid", [](BackendTest& t) { t.fake.InjectError(Call::UpdateUserData, 1000); }, "InvalidParams"},
      {"slow",
       [](BackendTest& t) {
         // The shorter timeout makes the delayed answer count as lost; the loop puts the 2000 ms
         // settings back before the next case.
         t.UseShortTimeout();
         t.fake.InjectTransportFault(Call::UpdateUserData, FakeBackend::TransportFault::Delay);
       },
       "ConnectionError"},
      {"not json",
       [](BackendTest& t) {
         t.fake.InjectTransportFault(Call::UpdateUserData, FakeBackend::TransportFault::MalformedJson);
       },
       "JsonParseError"},
      {"http 500",
       [](BackendTest& t) {
         t.fake.InjectTransportFault(Call::UpdateUserData, FakeBackend::TransportFault::Http500);
       },
       "ServiceUnavailable"},
      {"no version", [](BackendTest& t) { t.fake.InjectRawResponse(Call::UpdateUserData, 200, Ok("{}")); },
       "JsonParseError"},
      {"version as text",
       [](BackendTest& t) {
         t.fake.InjectRawResponse(Call::UpdateUserData, 200, Ok(R"({"DataVersion":"9"})"));
       },
       "JsonParseError"},
      {"version as float",
       [](BackendTest& t) {
         t.fake.InjectRawResponse(Call::UpdateUserData, 200, Ok(R"({"DataVersion":9.5})"));
       },
       "JsonParseError"},
      {"server stopped", [](BackendTest& t) { t.fake.Stop(); }, "ConnectionError"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // These three steps undo whatever the previous case arranged and must come before arrange.
    // Start is also called while the server is still running and has to return true then.
    ASSERT_TRUE(fake.Start(30s));
    fake.ClearFaults();
    manager->SetSettings(Settings(2000ms));
    c.arrange(*this);
    Result result;
    manager->ClientUpdateUserData("App", "save", result.Version());
    ASSERT_TRUE(Wait(result));
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, c.error);
    EXPECT_EQ(result.version, 3u);
    EXPECT_EQ(manager->DataVerion(), 3u);
    EXPECT_TRUE(manager->Authenticated());  // user-data errors leave the login alone
  }
}

TEST_F(BackendTest, MalformedUserDataIsAFailureNotAnEmptyResult) {
  LogIn();
  // Each answer breaks the expected shape at a different depth: the map, a record, its Value, its
  // Permission, and finally a fractional DataVersion beside valid, empty Data. One bad field is
  // enough to reject the whole answer.
  const char* answers[] = {
      R"({"Data":"App"})",
      R"({"Data":{"App":"text instead of a record"}})",
      R"({"Data":{"App":{"Value":5}}})",
      R"({"Data":{"App":{"Value":"ok","Permission":1}}})",
      R"({"Data":{},"DataVersion":-1.5})",
  };
  for (const char* data : answers) {
    SCOPED_TRACE(data);
    fake.InjectRawResponse(Call::GetUserData, 200, Ok(data));
    Result result;
    manager->ClientGetUserData("App", result.Dict());
    ASSERT_TRUE(Wait(result));
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, "JsonParseError");
    EXPECT_FALSE(result.dictionary.has_value());
  }
  // A missing Value is no type error, unlike the number above: the record counts as present with
  // an empty text.
  fake.InjectRawResponse(Call::GetUserData, 200, Ok(R"({"Data":{"App":{}}})"));
  Result noValue;
  manager->ClientGetUserData("App", noValue.Dict());
  ASSERT_TRUE(Wait(noValue));
  EXPECT_EQ(noValue.dictionary, (Dictionary{{"App", ""}}));
}

TEST_F(BackendTest, DeleteUserData) {
  LogIn();
  fake.SetUserData(OwnId(), "App", "a");
  fake.SetUserData(OwnId(), "Keep", "b");
  Result removed;
  manager->ClientDeleteUserData({"App"}, removed.Version());
  ASSERT_TRUE(Wait(removed));
  ASSERT_TRUE(removed.ok) << removed.error;
  // The two stored values brought the version to 2, and the deletion makes it 3.
  EXPECT_EQ(removed.version, 3u);
  EXPECT_EQ(fake.UserData(OwnId()).count("App"), 0u);
  EXPECT_EQ(fake.UserData(OwnId()).count("Keep"), 1u);
  // A deletion travels as an UpdateUserData request that names its keys in KeysToRemove, so faults
  // for it are injected under that call as well.
  EXPECT_EQ(fake.LastRequest(Call::UpdateUserData)["KeysToRemove"], nlohmann::json::array({"App"}));
  EXPECT_EQ(manager->DataVerion(), 0u);  // a deletion keeps its version apart

  fake.InjectError(Call::UpdateUserData, 1000);
  Result failed;
  manager->ClientDeleteUserData({"Keep"}, failed.Version());
  ASSERT_TRUE(Wait(failed));
  EXPECT_EQ(failed.error, "InvalidParams");
  EXPECT_EQ(failed.version, 3u);  // the version the last deletion returned
}

TEST_F(BackendTest, PublisherData) {
  LogIn();
  Result update;
  manager->ClientUpdateUserPublisherData("Linked", "yes", update.PubResult());
  ASSERT_TRUE(Wait(update));
  EXPECT_TRUE(update.ok);
  // Success is reported by the absence of a code, so a caller must test for a value before reading
  // it.
  EXPECT_FALSE(update.code.has_value());
  EXPECT_EQ(fake.PublisherData(OwnId())["Linked"].Value, "yes");
  EXPECT_EQ(fake.PublisherData(OwnId())["Linked"].Permission, "Public");

  Result get;
  manager->ClientGetUserPublisherData(get.PubData());
  ASSERT_TRUE(Wait(get));
  EXPECT_TRUE(get.ok);
  EXPECT_EQ(get.dictionary, (Dictionary{{"Linked", "yes"}}));

  // The new player has no publisher data, which counts as a success without a dictionary, just as
  // a missing key does for user data.
  std::string other = fake.AddPlayer("other-device");
  Result empty;
  manager->ClientGetUserPublisherData(other, empty.PubData());
  ASSERT_TRUE(Wait(empty));
  EXPECT_TRUE(empty.ok);
  EXPECT_FALSE(empty.dictionary.has_value());

  // Service error 1002 must arrive as AccountBanned, and the HTTP 500 below as ServiceUnavailable,
  // though that answer carries no injected service code.
  fake.InjectError(Call::GetUserPublisherData, 1002);
  Result banned;
  manager->ClientGetUserPublisherData(banned.PubData());
  ASSERT_TRUE(Wait(banned));
  EXPECT_FALSE(banned.ok);
  EXPECT_EQ(banned.code, PlayFabErrorCode::AccountBanned);
  fake.InjectTransportFault(Call::UpdateUserPublisherData, FakeBackend::TransportFault::Http500);
  Result broken;
  manager->ClientUpdateUserPublisherData(Dictionary{{"a", "b"}}, broken.PubResult());
  ASSERT_TRUE(Wait(broken));
  EXPECT_EQ(broken.code, PlayFabErrorCode::ServiceUnavailable);
}

// The bytes 0xFF and 0xFE never occur in valid UTF-8, and nlohmann::json by default throws when it
// serializes such text. The update must still go out and succeed.
TEST_F(BackendTest, NonUtf8TextIsSentWithoutThrowing) {
  LogIn();
  Result result;
  // The space after \xfe ends the escape; without it the b of "bytes" would be read as a further
  // hex digit.
  manager->ClientUpdateUserData("App", std::string("bad \xff\xfe bytes"), result.Version());
  ASSERT_TRUE(Wait(result));
  EXPECT_TRUE(result.ok) << result.error;
}

}  // namespace
}  // namespace backendtest
