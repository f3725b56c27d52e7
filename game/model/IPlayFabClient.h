#pragma once
// The backend calls the model makes (profile updates, statistics and leaderboards), so the model and
// its tests need no real client. PlayFabManager implements it; the records are its leaderboard forms.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/core/DateTime.h"

namespace OVFramework::Framework::PlayFabSDK {

// One statistic to submit.
struct PlayFabStatisticInfo {
  std::string StatisticName;
  int Value = 0;
  std::uint32_t Version = 0;  // not sent
};

// One leaderboard row; Position counts from 1.
struct PlayFabStatisticPlayer {
  std::string DisplayName;
  std::string PlayFabId;
  int Value = 0;
  int Position = 0;
  std::string AvatarUrl;
  std::string CountryCode;

  std::string ToString() const {
    return "  AvatarUrl " + AvatarUrl + "  DisplayName  " + DisplayName + "  PlayFabId    " + PlayFabId +
           "  Position     " + std::to_string(Position) + "  StatValue    " + std::to_string(Value) +
           "  Locations    " + CountryCode;
  }
};

// One leaderboard snapshot.
struct PlayFabStatistic {
  std::string StatisticName;
  std::optional<Core::DateTime> NextResetDateTime = Core::DateTime::MinValue();
  std::optional<Core::DateTime> UpdatedDateTime = Core::DateTime::MinValue();  // when it was received, UTC
  std::vector<PlayFabStatisticPlayer> StatisticPlayers;
  int Version = 0;
};

class IPlayFabClient {
 public:
  // error: the name of the backend's error code; empty for none.
  using ResultCallback = std::function<void(bool ok, const std::string& error)>;
  // result: null for none.
  using StatisticCallback =
      std::function<void(bool ok, const std::string& error, std::shared_ptr<PlayFabStatistic> result)>;

  virtual ~IPlayFabClient() = default;

  virtual bool Authenticated() const = 0;
  virtual std::string PlayfabId() const = 0;

  virtual void ClientUpdateUserAvatarUrl(const std::string& url, ResultCallback callback) = 0;
  virtual void ClientUpdateUserDisplayName(const std::string& displayName, ResultCallback callback) = 0;

  // Calls back exactly once; an empty list succeeds at once without a request.
  virtual void ClientUpdateStatistic(const std::vector<PlayFabStatisticInfo>& statistics,
                                     ResultCallback callback) = 0;
  // The leaderboard from `start` (0-based), `total` rows.
  virtual void ClientGetStatistic(const std::string& statisticName, StatisticCallback callback, int total,
                                  int start) = 0;
  // The rows around the player (the own player when playerId is empty).
  virtual void ClientGetUserStatisticRank(const std::string& playerId, const std::string& statisticName,
                                          StatisticCallback callback, int total) = 0;
};

}  // namespace OVFramework::Framework::PlayFabSDK
