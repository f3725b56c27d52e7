/*
 * Logs in to the backend, keeps the resulting ticket and player id, and runs profile, user data
 * and publisher data calls with them. An operation first checks its arguments and the login, and
 * answers at once if they do not hold; otherwise Send posts the request and a lambda checks the
 * answer's field types before the caller's callback hears of it. Login bypasses Send and fills
 * _authenticationContext, which the other operations depend on. The shorter overloads only fill in
 * the player or wrap a key, then forward to the fullest form. Completions are tied to the
 * manager's life by a weak copy of alive.
 */
#include "game/model/PlayFabManager.h"

#include <cctype>
#include <utility>

#include "engine/base/Log.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/MainThreadDispatcher.h"
#include "game/model/PlayFabJsonReader.h"

namespace OVFramework::Framework::PlayFabSDK {
namespace {

using nlohmann::json;

constexpr const char* kMustLogin = "Must login playfab first!";
// Kept as strings because the callbacks take const std::string&, so no temporary is built for each
// answer.
const std::string kNotAuthenticated = "NotAuthenticated";
const std::string kInvalidParams = "InvalidParams";
const std::string kJsonParseError = PlayFabErrorName(PlayFabErrorCode::JsonParseError);
const std::string kNone;

// Invoking an empty std::function throws, so a caller that passes no callback is simply skipped.
// It returns void, which lets the operations write return Answer(...) to report and leave in one
// statement.
template <class Callback, class... Args>
void Answer(const Callback& callback, Args&&... args) {
  if (callback) callback(std::forward<Args>(args)...);
}

// The ticket goes into a request header: printable ASCII without spaces, bounded.
bool IsSessionTicket(std::string_view ticket) {
  if (ticket.empty() || ticket.size() > 2048) return false;
  // Spaces, line breaks and other control characters are below 0x21. Bytes from 0x80 up are
  // refused whether char is signed or not: they are either negative or above 0x7E.
  for (char c : ticket)
    if (c < 0x21 || c > 0x7E) return false;
  return true;
}

// The id from the login answer is sent back in later request bodies, so it must be 1 to 64 letters
// and digits before it is stored.
bool IsPlayerId(std::string_view id) {
  if (id.empty() || id.size() > 64) return false;
  for (char c : id)
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}

// For a call that succeeded over HTTP but whose data does not have the expected fields, hence the
// fixed status 200.
PlayFabError Malformed(const char* what) {
  return {200, PlayFabErrorCode::JsonParseError, PlayFabErrorName(PlayFabErrorCode::JsonParseError), what};
}

// The "Data" map of user or publisher data: key -> {"Value": text, ...}. None when absent or empty.
bool ReadRecords(const json& data, std::optional<PlayFabManager::Dictionary>& out) {
  PlayFabJsonReader reader(data);
  const json* records = reader.Object("Data");
  // The version is not used here; reading it makes a DataVersion of the wrong type fail the
  // answer.
  reader.UInt("DataVersion");
  if (!reader.Ok()) return false;
  // out stays as the caller passed it, so an optional that starts empty reports no data, not an
  // empty dictionary.
  if (!records || records->empty()) return true;
  PlayFabManager::Dictionary result;
  for (const auto& [key, record] : records->items()) {
    // Each record gets its own reader, which fails at once if the record is not an object. A
    // record without Value is kept with an empty text. One bad record rejects the whole map, and
    // out is not touched, because the entries are gathered in result first.
    PlayFabJsonReader field(record);
    std::string value = field.String("Value");
    field.String("Permission");
    field.String("LastUpdated");
    if (!field.Ok()) return false;
    result.emplace(key, std::move(value));
  }
  out = std::move(result);
  return true;
}

}  // namespace

PlayFabManager::PlayFabManager() : PlayFabManager(PlayFabSettings::Load()) {}

// The client is chosen once, here; transport keeps a reference to it for its whole life.
PlayFabManager::PlayFabManager(PlayFabSettings settings, engine::HttpClient* http)
    : transport(std::move(settings), http ? *http : engine::HttpClient::Default()) {}

// Destroying alive, whose only strong owner is the manager, expires the weak copies in pending
// completions. Their answers are then dropped.
PlayFabManager::~PlayFabManager() = default;

void PlayFabManager::Send(std::string_view call, const json& body,
                          std::function<void(const PlayFabResult&)> done) {
  // The lambda holds the weak token and not the manager. Because the token is tested before done
  // runs, the operations below may capture this in done. A second strong copy of alive anywhere
  // would defeat that test.
  std::weak_ptr<int> token = alive;
  // The ticket is read when the request is sent; a later login or a dropped one does not change a
  // request already under way.
  std::string ticket = _authenticationContext ? _authenticationContext->SessionTicket : std::string();
  transport.Post(call, body, ticket, [token, done = std::move(done)](const PlayFabResult& result) {
    if (!token.expired()) done(result);
  });
}

json PlayFabManager::ProfileConstraints() const {
  return {{"ShowAvatarUrl", _playerPrifleView.ShowAvatarUrl},
          {"ShowDisplayName", _playerPrifleView.ShowDisplayName},
          {"ShowLocations", _playerPrifleView.ShowLocations}};
}

// Once the context is gone, Authenticated turns false and later operations answer NotAuthenticated
// without a request. The operations below do not call this, so an error answer to them leaves the
// login in place.
void PlayFabManager::ApplyErrorRule(const PlayFabError& error) {
  if (error.Error == PlayFabErrorCode::NotAuthenticated || error.Error == PlayFabErrorCode::AccountBanned)
    _authenticationContext.reset();
}

// Login -------------------------------------------------------------------------------------------

void PlayFabManager::Login(const std::string& customId, ResultCallback callback) {
  std::weak_ptr<int> token = alive;
  // context: null for a failed login.
  auto finish = [this, token, callback](const PlayFabAuthenticationContext* context,
                                        const PlayFabError& error) {
    // Login does not go through Send, so the token is tested here, before the first use of this.
    if (token.expired()) return;
    bool ok = context != nullptr;
    // The context is stored before OnAuthenticated is raised, so handlers already see
    // Authenticated as true and may start calls. The error test leaves out InvalidTitleId with
    // HTTP code 0, the local no-title case, which has already been logged as information; the same
    // code from the backend has a real status and is logged as an error.
    if (ok)
      _authenticationContext = *context;
    else if (error.Error != PlayFabErrorCode::InvalidTitleId || error.HttpCode != 0)
      engine::Log::Error("Error:{}", error.ErrorMessage);
    OnAuthenticated.Invoke(ok);
    if (token.expired()) return;  // a handler may have ended the manager
    Answer(callback, ok, ok ? kNone : error.ErrorName);
  };

  if (!Settings().Configured()) {
    // Playing offline is a choice, not a failure: said once, as information.
    engine::Log::Info("No backend title is configured (VARDOSK_TITLE_ID or backend.json); playing offline");
    PlayFabError error{0, PlayFabErrorCode::InvalidTitleId,
                       PlayFabErrorName(PlayFabErrorCode::InvalidTitleId),
                       "No backend title is configured (VARDOSK_TITLE_ID or backend.json); playing offline"};
    // Posted to the dispatcher instead of called here, so this outcome also arrives as a
    // main-thread task. The lambda copies finish and error because both locals are gone by then.
    engine::MainThreadDispatcher::Default().Post([finish, error] { finish(nullptr, error); });
    return;
  }

  json body = {{"TitleId", Settings().TitleId}, {"CustomId", customId}, {"CreateAccount", true}};
  // The empty braces are the session ticket: a login request carries none, even when an earlier
  // login is still held.
  transport.Post("LoginWithCustomID", body, {}, [finish](const PlayFabResult& result) {
    if (!result.Ok) return finish(nullptr, result.Error);
    PlayFabJsonReader reader(result.Data);
    PlayFabAuthenticationContext context{reader.String("SessionTicket", PlayFabJsonReader::Required),
                                         reader.String("PlayFabId", PlayFabJsonReader::Required)};
    // Read only for its type: an absent flag is fine, one that is not a boolean fails the login.
    reader.Bool("NewlyCreated");
    if (!reader.Ok() || !IsSessionTicket(context.SessionTicket) || !IsPlayerId(context.PlayFabId))
      return finish(nullptr, Malformed("The login answer is malformed"));
    // The pointer to this local is enough, since finish copies the context before it returns.
    finish(&context, {});
  });
}

bool PlayFabManager::Authenticated() const {
  return _authenticationContext.has_value() && !_authenticationContext->SessionTicket.empty();
}

// Gives an empty id without a login. The overloads for the own player pass it on, and the full
// forms turn it into NotAuthenticated.
std::string PlayFabManager::PlayfabId() const {
  return Authenticated() ? _authenticationContext->PlayFabId : std::string();
}

std::int64_t PlayFabManager::DataVerion() {
  // Zero doubles as the mark for not loaded yet, so the store is asked again on each call until a
  // nonzero version is known.
  if (_localDataVersion == 0) {
    std::int64_t stored = engine::KeyValueStore::Default().GetLong(DataVersionKey, 0);
    // Earlier builds kept the 32-bit version's bits in a signed int.
    if (stored < 0) stored = static_cast<std::uint32_t>(static_cast<std::int32_t>(stored));
    _localDataVersion = stored;
  }
  return _localDataVersion;
}

void PlayFabManager::SetDataVerion(std::int64_t version) {
  // An unchanged version skips the write to the store.
  if (version == _localDataVersion) return;
  _localDataVersion = version;
  // The store holds signed ints; the bits round-trip.
  engine::KeyValueStore::Default().SetLong(DataVersionKey, version);
}

// Profile -----------------------------------------------------------------------------------------

void PlayFabManager::ClientGetPlayerProfile(DictionaryCallback callback) {
  if (!Authenticated()) {
    engine::Log::Error(kMustLogin);
    return Answer(callback, false, kNotAuthenticated, std::nullopt);
  }
  json body = {{"PlayFabId", PlayfabId()}, {"ProfileConstraints", ProfileConstraints()}};
  Send("GetPlayerProfile", body, [callback](const PlayFabResult& result) {
    if (!result.Ok) return Answer(callback, false, result.Error.ErrorName, std::nullopt);
    PlayFabJsonReader reader(result.Data);
    const json* profile = reader.Object("PlayerProfile", PlayFabJsonReader::Required);
    if (!reader.Ok()) return Answer(callback, false, kJsonParseError, std::nullopt);
    // Dereferencing is fine here because a required object is never null while the reader is Ok.
    PlayFabJsonReader fields(*profile);
    Dictionary values;
    // An absent or null field still creates its entry, with an empty text.
    values["AvatarUrl"] = fields.String("AvatarUrl");
    values["DisplayName"] = fields.String("DisplayName");
    const json* locations = fields.Array("Locations");
    // Only the first location counts. Without one there is no CountryCode entry at all, but a
    // location that lacks the field gives an empty one.
    if (fields.Ok() && locations && !locations->empty()) {
      PlayFabJsonReader location(locations->front());
      values["CountryCode"] = location.String("CountryCode");
      // The nested reader has its own flag, so its failure is carried over to fields, where the
      // single test below catches it.
      if (!location.Ok()) fields.Fail();
    }
    if (!fields.Ok()) return Answer(callback, false, kJsonParseError, std::nullopt);
    Answer(callback, true, kNone, std::optional<Dictionary>(std::move(values)));
  });
}

void PlayFabManager::ClientUpdateUserAvatarUrl(const std::string& url, ResultCallback callback) {
  if (!Authenticated()) {
    engine::Log::Error(kMustLogin);
    return Answer(callback, false, kNotAuthenticated);
  }
  // Nothing is read from the answer's data, so a success from the transport is enough.
  Send("UpdateAvatarUrl", {{"ImageUrl", url}}, [callback](const PlayFabResult& result) {
    if (!result.Ok) {
      engine::Log::Error("{}", result.Error.ErrorMessage);
      return Answer(callback, false, result.Error.ErrorName);
    }
    Answer(callback, true, kNone);
  });
}

void PlayFabManager::ClientUpdateUserDisplayName(const std::string& displayName, ResultCallback callback) {
  if (!Authenticated()) {
    engine::Log::Error(kMustLogin);
    return Answer(callback, false, kNotAuthenticated);
  }
  Send("UpdateUserTitleDisplayName", {{"DisplayName", displayName}}, [callback](const PlayFabResult& result) {
    if (!result.Ok) return Answer(callback, false, result.Error.ErrorName);
    PlayFabJsonReader reader(result.Data);
    // The returned name is not passed on; the read only rejects an answer where it is not a
    // string.
    reader.String("DisplayName");
    if (!reader.Ok()) return Answer(callback, false, kJsonParseError);
    Answer(callback, true, kNone);
  });
}

// User data ---------------------------------------------------------------------------------------

void PlayFabManager::ClientGetUserData(const std::string& playerId, const std::vector<std::string>& keys,
                                       DictionaryCallback callback) {
  // An empty id and a missing login share one answer, because the overloads for the own player
  // pass an empty id when nobody is logged in.
  if (!Authenticated() || playerId.empty()) {
    engine::Log::Error(kMustLogin);
    return Answer(callback, false, kNotAuthenticated, std::nullopt);
  }
  json body = {{"PlayFabId", playerId}};
  // With no keys the member is left out of the request, not sent as an empty array.
  if (!keys.empty()) body["Keys"] = json(keys);
  Send("GetUserData", body, [callback](const PlayFabResult& result) {
    if (!result.Ok) return Answer(callback, false, result.Error.ErrorName, std::nullopt);
    std::optional<Dictionary> data;
    if (!ReadRecords(result.Data, data)) return Answer(callback, false, kJsonParseError, std::nullopt);
    Answer(callback, true, kNone, data);
  });
}

void PlayFabManager::ClientGetUserData(const std::string& playerId, const std::string& key,
                                       DictionaryCallback callback) {
  // An empty key must become an empty list. A list holding one empty string would ask for a key
  // with no name.
  ClientGetUserData(playerId, key.empty() ? std::vector<std::string>{} : std::vector<std::string>{key},
                    std::move(callback));
}

void PlayFabManager::ClientGetUserData(const std::vector<std::string>& keys, DictionaryCallback callback) {
  ClientGetUserData(PlayfabId(), keys, std::move(callback));
}

void PlayFabManager::ClientGetUserData(const std::string& key, DictionaryCallback callback) {
  ClientGetUserData(PlayfabId(), key, std::move(callback));
}

void PlayFabManager::ClientUpdateUserData(const std::string& playerId, const Dictionary& data,
                                          DataVersionCallback callback) {
  if (!Authenticated() || playerId.empty()) {
    engine::Log::Error(kMustLogin);
    // Failures carry the last known version, so the callback always gets a usable number, here
    // read from the store if it is not loaded yet.
    return Answer(callback, false, kNotAuthenticated, DataVerion());
  }
  json body = {{"Data", json(data)}, {"Permission", "Public"}};
  Send("UpdateUserData", body, [this, callback](const PlayFabResult& result) {
    if (!result.Ok) return Answer(callback, false, result.Error.ErrorName, DataVerion());
    PlayFabJsonReader reader(result.Data);
    // Required here, unlike in ReadRecords, because the version is the result of this call:
    // without it the callback reports failure and the stored version stays as it was.
    std::int64_t version = reader.Version("DataVersion", PlayFabJsonReader::Required);
    if (!reader.Ok()) return Answer(callback, false, kJsonParseError, DataVerion());
    // Stored before the callback runs, so a callback that asks DataVerion gets the new value.
    SetDataVerion(version);
    Answer(callback, true, kNone, version);
  });
}

void PlayFabManager::ClientUpdateUserData(const Dictionary& data, DataVersionCallback callback) {
  ClientUpdateUserData(PlayfabId(), data, std::move(callback));
}

void PlayFabManager::ClientUpdateUserData(const std::string& key, const std::string& value,
                                          DataVersionCallback callback) {
  // Tested before the login, so an empty key gives InvalidParams even when nobody is logged in.
  if (key.empty()) return Answer(callback, false, kInvalidParams, DataVerion());
  ClientUpdateUserData(PlayfabId(), Dictionary{{key, value}}, std::move(callback));
}

void PlayFabManager::ClientDeleteUserData(const std::vector<std::string>& keys,
                                          DataVersionCallback callback) {
  if (!Authenticated()) {
    engine::Log::Error(kMustLogin);
    // Deletions report _playfabDataVersion, which is separate from the version behind DataVerion:
    // it starts at 0 with each manager, changes only on a successful deletion and is not written
    // to the store.
    return Answer(callback, false, kNotAuthenticated, _playfabDataVersion);
  }
  Send("UpdateUserData", {{"KeysToRemove", json(keys)}}, [this, callback](const PlayFabResult& result) {
    if (!result.Ok) return Answer(callback, false, result.Error.ErrorName, _playfabDataVersion);
    PlayFabJsonReader reader(result.Data);
    std::int64_t version = reader.Version("DataVersion", PlayFabJsonReader::Required);
    if (!reader.Ok()) return Answer(callback, false, kJsonParseError, _playfabDataVersion);
    _playfabDataVersion = version;
    Answer(callback, true, kNone, version);
  });
}

// Publisher data ----------------------------------------------------------------------------------

void PlayFabManager::ClientGetUserPublisherData(const std::string& playerId, PublisherDataCallback callback) {
  if (!Authenticated() || playerId.empty()) {
    engine::Log::Error(kMustLogin);
    return Answer(callback, false, PlayFabErrorCode::NotAuthenticated, std::nullopt);
  }
  Send("GetUserPublisherData", {{"PlayFabId", playerId}}, [callback](const PlayFabResult& result) {
    // Passes on the numeric code where the user data calls pass its name. On success the error is
    // nullopt, not a zero code.
    if (!result.Ok) return Answer(callback, false, result.Error.Error, std::nullopt);
    std::optional<Dictionary> data;
    if (!ReadRecords(result.Data, data))
      return Answer(callback, false, PlayFabErrorCode::JsonParseError, std::nullopt);
    Answer(callback, true, std::nullopt, data);
  });
}

void PlayFabManager::ClientGetUserPublisherData(PublisherDataCallback callback) {
  // Without a login PlayfabId is empty, and the full form answers NotAuthenticated.
  ClientGetUserPublisherData(PlayfabId(), std::move(callback));
}

void PlayFabManager::ClientUpdateUserPublisherData(const std::string& playerId, const Dictionary& data,
                                                   PublisherResultCallback callback) {
  if (!Authenticated() || playerId.empty()) {
    engine::Log::Error(kMustLogin);
    return Answer(callback, false, PlayFabErrorCode::NotAuthenticated);
  }
  json body = {{"Data", json(data)}, {"Permission", "Public"}};
  Send("UpdateUserPublisherData", body, [callback](const PlayFabResult& result) {
    if (!result.Ok) return Answer(callback, false, result.Error.Error);
    PlayFabJsonReader reader(result.Data);
    // The version is checked for its type and then dropped; publisher data changes neither of the
    // two versions kept for user data. An answer without it still succeeds.
    reader.UInt("DataVersion");
    if (!reader.Ok()) return Answer(callback, false, PlayFabErrorCode::JsonParseError);
    Answer(callback, true, std::nullopt);
  });
}

void PlayFabManager::ClientUpdateUserPublisherData(const Dictionary& data, PublisherResultCallback callback) {
  ClientUpdateUserPublisherData(PlayfabId(), data, std::move(callback));
}

void PlayFabManager::ClientUpdateUserPublisherData(const std::string& playerId, const std::string& key,
                                                   const std::string& value,
                                                   PublisherResultCallback callback) {
  // As with user data, the key is tested first, so InvalidParams wins over NotAuthenticated when
  // both apply.
  if (key.empty()) return Answer(callback, false, PlayFabErrorCode::InvalidParams);
  ClientUpdateUserPublisherData(playerId, Dictionary{{key, value}}, std::move(callback));
}

void PlayFabManager::ClientUpdateUserPublisherData(const std::string& key, const std::string& value,
                                                   PublisherResultCallback callback) {
  // Goes through the one-key form above instead of building the dictionary itself, so the test for
  // an empty key stays in one place.
  ClientUpdateUserPublisherData(PlayfabId(), key, value, std::move(callback));
}

}  // namespace OVFramework::Framework::PlayFabSDK
