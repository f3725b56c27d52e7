// PlayFabManager: statistics, leaderboards and title data.
#include <algorithm>
#include <limits>

#include "game/core/AppDateTime.h"
#include "game/model/PlayFabJsonReader.h"
#include "game/model/PlayFabManager.h"

namespace OVFramework::Framework::PlayFabSDK {
namespace {

using nlohmann::json;

// These texts are what a caller gets as the error argument, so code that compares them depends on
// the exact spelling.
const std::string kNotAuthenticated = "NotAuthenticated";
const std::string kInvalidParams = "InvalidParams";
const std::string kJsonParseError = PlayFabErrorName(PlayFabErrorCode::JsonParseError);
const std::string kNone;
constexpr int kMaxRows = 100;  // the backend never sends more rows per request

// Callers may pass no callback; the test matters because calling an empty std::function throws. It
// returns void, which lets the methods below answer and leave in a single return statement.
template <class Callback, class... Args>
void Answer(const Callback& callback, Args&&... args) {
  if (callback) callback(std::forward<Args>(args)...);
}

// Turns the backend's zero-based position into a rank that starts at 1: 0 becomes 1 and 41 becomes
// 42. A negative position counts as first place, and the largest int is kept as it is because
// adding 1 would overflow.
int OneBased(int position) {
  if (position < 0) return 1;
  return position == std::numeric_limits<int>::max() ? position : position + 1;
}

// A row's country: the first location's code, empty when there is none. False on a mistyped profile.
bool ReadProfile(const json& profile, PlayFabStatisticPlayer& row) {
  PlayFabJsonReader reader(profile);
  row.AvatarUrl = reader.String("AvatarUrl");
  const json* locations = reader.Array("Locations");
  // Ok is tested before the list is used, and front() needs a non-empty array. Without locations
  // the row keeps its default country code and still counts as valid.
  if (reader.Ok() && locations && !locations->empty()) {
    PlayFabJsonReader location(locations->front());
    row.CountryCode = location.String("CountryCode");
    // The location has a reader of its own, so its failure does not show in the outer reader and
    // must be tested separately.
    if (!location.Ok()) return false;
  }
  return reader.Ok();
}

}  // namespace

// Builds a whole snapshot or none: a missing Leaderboard array or a single bad row gives null,
// which SendLeaderboard reports as a parse error. An empty array is valid and gives a snapshot
// without rows.
std::shared_ptr<PlayFabStatistic> PlayFabManager::ToStatistic(const json& data, const std::string& name,
                                                              int maxRows) const {
  PlayFabJsonReader reader(data);
  const json* rows = reader.Array("Leaderboard", PlayFabJsonReader::Required);
  int version = reader.Int("Version");
  auto nextReset = reader.Date("NextReset");
  if (!reader.Ok()) return nullptr;

  auto snapshot = std::make_shared<PlayFabStatistic>();
  snapshot->StatisticName = name;
  snapshot->UpdatedDateTime = Core::AppDateTime::UtcNow();
  snapshot->NextResetDateTime = nextReset;
  snapshot->Version = version;
  for (const auto& entry : *rows) {
    // The limit is tested before the row is read, so rows past maxRows are neither stored nor
    // checked. With maxRows 10, a malformed eleventh row does no harm.
    if (static_cast<int>(snapshot->StatisticPlayers.size()) >= maxRows) break;
    PlayFabJsonReader fields(entry);
    PlayFabStatisticPlayer row;
    row.PlayFabId = fields.String("PlayFabId", PlayFabJsonReader::Required);
    row.DisplayName = fields.String("DisplayName");
    row.Value = fields.Int("StatValue", PlayFabJsonReader::Required);
    row.Position = OneBased(fields.Int("Position", PlayFabJsonReader::Required));
    const json* profile = fields.Object("Profile");
    // The profile is optional and is read only when present. Ok comes first, so a row with bad
    // fields is given up before its profile is looked at.
    if (!fields.Ok() || (profile && !ReadProfile(*profile, row))) return nullptr;
    snapshot->StatisticPlayers.push_back(std::move(row));
  }
  return snapshot;
}

void PlayFabManager::ClientUpdateStatistic(const std::vector<PlayFabStatisticInfo>& statistics,
                                           ResultCallback callback) {
  if (!Authenticated()) return Answer(callback, false, kNotAuthenticated);
  // Having nothing to send counts as success and makes no request, but only after the login check,
  // so an empty list still fails when logged out.
  if (statistics.empty()) return Answer(callback, true, kNone);
  json list = json::array();
  // Only the name and value go out; the third member of PlayFabStatisticInfo is not part of the
  // request.
  for (const auto& statistic : statistics)
    list.push_back({{"StatisticName", statistic.StatisticName}, {"Value", statistic.Value}});
  Send("UpdatePlayerStatistics", {{"Statistics", list}}, [this, callback](const PlayFabResult& result) {
    if (!result.Ok) {
      // The error rule runs before the callback, so the caller already sees whatever state the
      // rule leaves behind.
      ApplyErrorRule(result.Error);
      return Answer(callback, false, result.Error.ErrorName);
    }
    Answer(callback, true, kNone);
  });
}

void PlayFabManager::ClientUpdateStatistic(const std::string& statisticName, int value,
                                           ResultCallback callback) {
  // This test precedes the login check in the list overload, so an empty name answers
  // InvalidParams even when logged out.
  if (statisticName.empty()) return Answer(callback, false, kInvalidParams);
  // Naming the vector type selects the list overload. The trailing 0 only fills the third member,
  // which that overload does not send.
  ClientUpdateStatistic(std::vector<PlayFabStatisticInfo>{{statisticName, value, 0}}, std::move(callback));
}

// Common path of both leaderboard requests: send, convert with ToStatistic, answer once. maxRows
// limits what is kept of the answer, and errorRule decides whether a failed request goes through
// ApplyErrorRule. A failure always hands the callback a null snapshot.
void PlayFabManager::SendLeaderboard(std::string_view call, json body, const std::string& statisticName,
                                     int maxRows, bool errorRule, StatisticCallback callback) {
  Send(call, body, [this, statisticName, maxRows, errorRule, callback](const PlayFabResult& result) {
    if (!result.Ok) {
      if (errorRule) ApplyErrorRule(result.Error);
      return Answer(callback, false, result.Error.ErrorName, nullptr);
    }
    auto snapshot = ToStatistic(result.Data, statisticName, maxRows);
    // The request itself succeeded here, so a malformed answer is reported without applying the
    // error rule.
    if (!snapshot) return Answer(callback, false, kJsonParseError, nullptr);
    Answer(callback, true, kNone, std::move(snapshot));
  });
}

void PlayFabManager::ClientGetStatistic(const std::string& statisticName, StatisticCallback callback,
                                        int total, int start) {
  if (!Authenticated()) return Answer(callback, false, kNotAuthenticated, nullptr);
  // The body carries total unchanged, while the clamp below bounds only the rows kept: 0 keeps at
  // most 1, 25 at most 25, and 250 at most 100.
  json body = {{"StatisticName", statisticName},
               {"StartPosition", start},
               {"MaxResultsCount", total},
               {"ProfileConstraints", ProfileConstraints()}};
  // The top list alone leaves the login in place on an authentication error.
  SendLeaderboard("GetLeaderboard", std::move(body), statisticName, std::clamp(total, 1, kMaxRows), false,
                  std::move(callback));
}

void PlayFabManager::ClientGetUserStatisticRank(const std::string& playerId, const std::string& statisticName,
                                                StatisticCallback callback, int total) {
  if (!Authenticated()) return Answer(callback, false, kNotAuthenticated, nullptr);
  // An empty playerId stands for the logged-in player, which is why the login check has to come
  // first.
  json body = {{"PlayFabId", playerId.empty() ? PlayfabId() : playerId},
               {"StatisticName", statisticName},
               {"MaxResultsCount", total},
               {"ProfileConstraints", ProfileConstraints()}};
  SendLeaderboard("GetLeaderboardAroundPlayer", std::move(body), statisticName,
                  std::clamp(total, 1, kMaxRows), true, std::move(callback));
}

void PlayFabManager::ClientGetUserStatistic(const std::vector<std::string>& statisticNames,
                                            StatisticValuesCallback callback) {
  if (!Authenticated()) return Answer(callback, false, kNotAuthenticated, std::nullopt);
  Send("GetPlayerStatistics", {{"StatisticNames", statisticNames}},
       [this, callback](const PlayFabResult& result) {
         if (!result.Ok) {
           ApplyErrorRule(result.Error);
           return Answer(callback, false, result.Error.ErrorName, std::nullopt);
         }
         PlayFabJsonReader reader(result.Data);
         // The list is required, so an answer without it is a parse error, whereas an empty list
         // is a normal result.
         const json* list = reader.Array("Statistics", PlayFabJsonReader::Required);
         if (!reader.Ok()) return Answer(callback, false, kJsonParseError, std::nullopt);
         std::vector<StatisticValue> values;
         for (const auto& item : *list) {
           PlayFabJsonReader fields(item);
           StatisticValue value;
           value.StatisticName = fields.String("StatisticName", PlayFabJsonReader::Required);
           value.Value = fields.Int("Value", PlayFabJsonReader::Required);
           value.Version = fields.UInt("Version");
           // One bad entry rejects the whole answer, so a caller never gets a partial list that
           // looks complete.
           if (!fields.Ok()) return Answer(callback, false, kJsonParseError, std::nullopt);
           values.push_back(std::move(value));
         }
         // An answer with no statistics still yields a filled optional holding an empty vector;
         // nullopt is kept for failures. ClientGetTitleData differs here.
         Answer(callback, true, kNone, std::optional<std::vector<StatisticValue>>(std::move(values)));
       });
}

void PlayFabManager::ClientGetTitleData(const std::vector<std::string>& keys, DictionaryCallback callback) {
  if (!Authenticated()) return Answer(callback, false, kNotAuthenticated, std::nullopt);
  // The body starts as an object because a default json value is null and would stay null when no
  // keys are added. With an empty list the Keys field is left out altogether.
  json body = json::object();
  if (!keys.empty()) body["Keys"] = keys;
  Send("GetTitleData", body, [this, callback](const PlayFabResult& result) {
    if (!result.Ok) {
      ApplyErrorRule(result.Error);
      const auto& error = result.Error;
      // Unlike the other calls here, this one prefers the readable message and falls back to the
      // error name when there is none.
      return Answer(callback, false, error.ErrorMessage.empty() ? error.ErrorName : error.ErrorMessage,
                    std::nullopt);
    }
    PlayFabJsonReader reader(result.Data);
    const json* data = reader.Object("Data");
    if (!reader.Ok())
      return Answer(callback, false, std::string("The title data answer is malformed"), std::nullopt);
    // Missing or empty data is a success with nullopt, so a caller must test the optional even
    // when ok is true.
    if (!data || data->empty()) return Answer(callback, true, kNone, std::nullopt);
    Dictionary values;
    for (const auto& [key, value] : data->items()) {
      // Values must be JSON strings. A number or nested object fails the whole answer instead of
      // being converted or skipped.
      if (!value.is_string())
        return Answer(callback, false, std::string("The title data answer is malformed"), std::nullopt);
      values.emplace(key, value.get<std::string>());
    }
    Answer(callback, true, kNone, std::optional<Dictionary>(std::move(values)));
  });
}

void PlayFabManager::ClientGetTitleData(const std::string& key, DictionaryCallback callback) {
  // The list always has one element, so even an empty key sends a Keys field and does not turn
  // into the request without keys.
  ClientGetTitleData(std::vector<std::string>{key}, std::move(callback));
}

}  // namespace OVFramework::Framework::PlayFabSDK
