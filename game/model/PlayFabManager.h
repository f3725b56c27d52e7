#pragma once
// The client of the hosted game backend: login with a custom id, the login context, and callback-style
// operations over the backend's client API for the player profile, user and publisher data (here and in
// PlayFabManager.cpp), statistics, leaderboards and title data (PlayFabManagerStatistics.cpp).
//
// Main thread only. Every operation reports through its callback, on the main thread, exactly once
// (none is called after the manager is destroyed); nothing throws. Error texts are the names of the
// backend's error codes; without a login an operation answers "NotAuthenticated" at once. The session
// ticket, the custom id and data contents are never logged.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "game/model/IPlayFabClient.h"
#include "game/model/PlayFabError.h"
#include "game/model/PlayFabHttp.h"
#include "game/model/PlayFabSettings.h"

namespace engine {
class HttpClient;
}

namespace OVFramework::Framework::PlayFabSDK {

// What a successful login leaves behind.
struct PlayFabAuthenticationContext {
  std::string SessionTicket;
  std::string PlayFabId;
};

// Which parts of a player's profile the backend is asked to include.
struct PlayerProfileViewConstraints {
  bool ShowAvatarUrl = true;
  bool ShowDisplayName = true;
  bool ShowLocations = true;
};

// One of the player's own statistic values.
struct StatisticValue {
  std::string StatisticName;
  int Value = 0;
  std::uint32_t Version = 0;
};

class PlayFabManager : public IPlayFabClient {
 public:
  using Dictionary = std::map<std::string, std::string>;
  // result: none (nullopt) rather than an empty dictionary.
  using DictionaryCallback =
      std::function<void(bool ok, const std::string& error, const std::optional<Dictionary>& result)>;
  using DataVersionCallback = std::function<void(bool ok, const std::string& error, std::int64_t version)>;
  // Publisher data reports the error code itself.
  using PublisherDataCallback = std::function<void(bool ok, std::optional<PlayFabErrorCode> error,
                                                   const std::optional<Dictionary>& result)>;
  using PublisherResultCallback = std::function<void(bool ok, std::optional<PlayFabErrorCode> error)>;
  using StatisticValuesCallback = std::function<void(
      bool ok, const std::string& error, const std::optional<std::vector<StatisticValue>>& result)>;

  static constexpr const char* DataVersionKey = "PlayFabDataVersion";

  // Settings from the environment or the data folder; requests through engine::HttpClient::Default().
  PlayFabManager();
  // `http` (null: the default client) must outlive the manager.
  explicit PlayFabManager(PlayFabSettings settings, engine::HttpClient* http = nullptr);
  ~PlayFabManager() override;
  PlayFabManager(const PlayFabManager&) = delete;
  PlayFabManager& operator=(const PlayFabManager&) = delete;

  const PlayFabSettings& Settings() const { return transport.Settings(); }
  // Tests point the client at a local server.
  void SetSettings(PlayFabSettings settings) { transport.SetSettings(std::move(settings)); }

  // Raised after each login attempt with its outcome, before the login's callback.
  engine::Event<bool> OnAuthenticated;

  // Logs in (creating the account) with the custom id. Without a configured title it fails without a
  // request, through the same path as a backend error, so the game plays offline.
  void Login(const std::string& customId, ResultCallback callback = {});
  bool Authenticated() const override;
  std::string PlayfabId() const override;

  // The backend data version as last seen, mirrored in the key/value store.
  std::int64_t DataVerion();
  void SetDataVerion(std::int64_t version);

  // "AvatarUrl" and "DisplayName" always, "CountryCode" when the profile lists a location.
  void ClientGetPlayerProfile(DictionaryCallback callback);
  void ClientUpdateUserAvatarUrl(const std::string& url, ResultCallback callback) override;
  void ClientUpdateUserDisplayName(const std::string& displayName, ResultCallback callback) override;

  // Keys: a list (empty: all keys) or one key (empty: all keys); the player defaults to the own one.
  void ClientGetUserData(const std::string& playerId, const std::vector<std::string>& keys,
                         DictionaryCallback callback);
  void ClientGetUserData(const std::string& playerId, const std::string& key, DictionaryCallback callback);
  void ClientGetUserData(const std::vector<std::string>& keys, DictionaryCallback callback);
  void ClientGetUserData(const std::string& key, DictionaryCallback callback);

  // Stores the entries with public permission; on success DataVerion takes the returned version.
  void ClientUpdateUserData(const std::string& playerId, const Dictionary& data,
                            DataVersionCallback callback);
  void ClientUpdateUserData(const Dictionary& data, DataVersionCallback callback);
  // One key for the own player; an empty key fails with "InvalidParams" without a request.
  void ClientUpdateUserData(const std::string& key, const std::string& value, DataVersionCallback callback);
  void ClientDeleteUserData(const std::vector<std::string>& keys, DataVersionCallback callback);

  void ClientGetUserPublisherData(const std::string& playerId, PublisherDataCallback callback);
  void ClientGetUserPublisherData(PublisherDataCallback callback);
  void ClientUpdateUserPublisherData(const std::string& playerId, const Dictionary& data,
                                     PublisherResultCallback callback);
  void ClientUpdateUserPublisherData(const Dictionary& data, PublisherResultCallback callback);
  // The one-key forms: an empty key fails with InvalidParams without a request.
  void ClientUpdateUserPublisherData(const std::string& playerId, const std::string& key,
                                     const std::string& value, PublisherResultCallback callback);
  void ClientUpdateUserPublisherData(const std::string& key, const std::string& value,
                                     PublisherResultCallback callback);

  // Statistics, leaderboards and title data. A NotAuthenticated or AccountBanned answer to any of
  // these except ClientGetStatistic drops the login for the rest of the run.
  void ClientUpdateStatistic(const std::vector<PlayFabStatisticInfo>& statistics,
                             ResultCallback callback) override;
  void ClientUpdateStatistic(const std::string& statisticName, int value, ResultCallback callback);
  void ClientGetStatistic(const std::string& statisticName, StatisticCallback callback, int total = 100,
                          int start = 0) override;
  void ClientGetUserStatisticRank(const std::string& playerId, const std::string& statisticName,
                                  StatisticCallback callback, int total = 1) override;
  void ClientGetUserStatistic(const std::vector<std::string>& statisticNames,
                              StatisticValuesCallback callback);
  // The error text of title data is the backend's message.
  void ClientGetTitleData(const std::vector<std::string>& keys, DictionaryCallback callback);
  void ClientGetTitleData(const std::string& key, DictionaryCallback callback);

 private:
  // Sends one call with the session ticket; `done` runs on the main thread only while the manager lives.
  void Send(std::string_view call, const nlohmann::json& body,
            std::function<void(const PlayFabResult&)> done);
  // Drops the login after a NotAuthenticated or AccountBanned answer.
  void ApplyErrorRule(const PlayFabError& error);
  nlohmann::json ProfileConstraints() const;
  std::shared_ptr<PlayFabStatistic> ToStatistic(const nlohmann::json& data, const std::string& name,
                                                int maxRows) const;
  void SendLeaderboard(std::string_view call, nlohmann::json body, const std::string& statisticName,
                       int maxRows, bool errorRule, StatisticCallback callback);

  PlayFabHttp transport;
  std::optional<PlayFabAuthenticationContext> _authenticationContext;
  std::int64_t _localDataVersion = 0;
  std::int64_t _playfabDataVersion = 0;
  PlayerProfileViewConstraints _playerPrifleView;
  std::shared_ptr<int> alive = std::make_shared<int>(0);  // completions hold a weak copy
};

}  // namespace OVFramework::Framework::PlayFabSDK
