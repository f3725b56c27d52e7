#pragma once
// A stand-in for the hosted backend's client REST API (the calls the game makes), served over plain HTTP
// on 127.0.0.1 for tests. It keeps accounts, profiles, user and publisher data with data versions,
// statistics with Sum or Last aggregation, leaderboards and title data in memory, and can be told to
// fail: backend errors, slow answers, malformed JSON, HTTP 500, raw bodies, or a stopped server.
//
// Start() binds a port the system picks and serves on a thread of its own until Stop(), destruction,
// or the lifetime given to Start() runs out. Every method is thread-safe.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace fakebackend {

class FakeBackend {
 public:
  enum class Call {
    LoginWithCustomID,
    GetPlayerProfile,
    UpdateAvatarUrl,
    UpdateUserTitleDisplayName,
    GetUserData,
    UpdateUserData,
    GetUserPublisherData,
    UpdateUserPublisherData,
    UpdatePlayerStatistics,
    GetLeaderboard,
    GetLeaderboardAroundPlayer,
    GetPlayerStatistics,
    GetTitleData,
  };

  enum class TransportFault {
    Delay,          // hold the answer for Delay() (then answer normally), beyond a short client time-out
    MalformedJson,  // 200 with a body that is not JSON
    Http500,        // 500 with a plain-text body
  };

  enum class Aggregation { Last, Sum };

  struct Record {
    std::string Value;
    std::string Permission;  // "Public" or "Private"
  };

  explicit FakeBackend(std::string titleId = "FAKE1");
  ~FakeBackend();
  FakeBackend(const FakeBackend&) = delete;
  FakeBackend& operator=(const FakeBackend&) = delete;

  // Serves until Stop(), destruction or `lifetime`, whichever comes first. A restart after Stop() keeps
  // all state and tries the previous port first. False when no port could be bound.
  bool Start(std::chrono::milliseconds lifetime = std::chrono::seconds(60));
  // Afterwards connections are refused. Held (delayed) answers are released at once.
  void Stop();
  bool Running() const;
  int Port() const;
  std::string BaseUrl() const;  // "http://127.0.0.1:<port>"
  const std::string& TitleId() const { return titleId; }

  // Faults. `times` answers of that call are affected (-1: until cleared). A later injection for the
  // same call replaces an earlier one.
  void InjectError(Call call, int errorCode, int times = -1);
  void InjectError(Call call, int errorCode, std::string errorName, std::string errorMessage, int times = -1);
  void InjectTransportFault(Call call, TransportFault kind, int times = -1);
  void InjectRawResponse(Call call, int httpStatus, std::string body, int times = -1);
  void ClearFaults();
  void SetDelay(std::chrono::milliseconds delay);  // hold time of TransportFault::Delay, default 2 s
  // Every session ticket handed out so far stops working (later calls answer NotAuthenticated).
  void ExpireSessions();

  // Content. AddPlayer creates an account as a login with that custom id would, and returns its id.
  std::string AddPlayer(const std::string& customId, const std::string& displayName = "",
                        const std::string& avatarUrl = "", const std::string& countryCode = "");
  void SetCountry(const std::string& playFabId, const std::string& countryCode);  // empty: no location
  void DefineStatistic(const std::string& name, Aggregation aggregation);         // undefined ones are Last
  void SetStatisticVersion(const std::string& name, int version);
  void SetStatisticNextReset(const std::string& name, const std::string& isoDate);
  void SetStatistic(const std::string& playFabId, const std::string& name, int value);
  void SetUserData(const std::string& playFabId, const std::string& key, const std::string& value,
                   const std::string& permission = "Public");
  void SetTitleData(const std::string& key, const std::string& value);

  // Inspection.
  std::optional<std::string> PlayFabIdOf(const std::string& customId) const;
  std::map<std::string, Record> UserData(const std::string& playFabId) const;
  std::uint32_t DataVersion(const std::string& playFabId) const;
  std::map<std::string, Record> PublisherData(const std::string& playFabId) const;
  std::optional<int> Statistic(const std::string& playFabId, const std::string& name) const;
  std::string DisplayName(const std::string& playFabId) const;
  std::string AvatarUrl(const std::string& playFabId) const;
  int Requests(Call call) const;
  int TotalRequests() const;
  // The JSON body and X-Authorization header of the last request of that call (null / empty if none).
  nlohmann::json LastRequest(Call call) const;
  std::string LastAuthorization(Call call) const;

  static const char* Name(Call call);

 private:
  struct Fault;
  struct Player;
  struct StatisticDefinition {
    Aggregation aggregation = Aggregation::Last;
    int version = 0;
    std::string nextReset;  // ISO-8601; empty: not reported
  };
  struct Answer {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
  };
  class Server;

  Answer Handle(const std::string& callName, const std::string& contentType, const std::string& authorization,
                const std::string& body);
  Answer Dispatch(Call call, const nlohmann::json& request, const std::string& caller);
  Player* FindPlayer(const std::string& playFabId);
  const Player* FindPlayer(const std::string& playFabId) const;
  std::string NewPlayer(const std::string& customId);
  nlohmann::json Leaderboard(const std::string& statistic, int start, int count,
                             const nlohmann::json& show) const;
  nlohmann::json AroundPlayer(const std::string& statistic, const std::string& playFabId, int count,
                              const nlohmann::json& show) const;
  nlohmann::json Entry(const Player& player, int value, int position, const nlohmann::json& show) const;
  nlohmann::json Profile(const Player& player, const nlohmann::json& show) const;
  std::vector<std::pair<const Player*, int>> Ranking(const std::string& statistic) const;

  const std::string titleId;
  mutable std::mutex mutex;
  std::condition_variable wake;  // releases held answers and the lifetime watchdog
  bool stopping = false;
  std::unique_ptr<Server> server;
  std::thread listener;
  std::thread watchdog;
  int port = 0;

  std::chrono::milliseconds delay{2000};
  std::map<Call, std::unique_ptr<Fault>> faults;
  std::map<std::string, std::unique_ptr<Player>> players;  // by player id
  std::map<std::string, std::string> customIds;            // custom id -> player id
  std::map<std::string, std::string> sessions;             // ticket -> player id
  std::map<std::string, StatisticDefinition> statistics;
  std::map<std::string, std::string> titleData;
  std::map<Call, int> requestCounts;
  std::map<Call, nlohmann::json> lastBodies;
  std::map<Call, std::string> lastAuthorizations;
  std::uint64_t sequence = 0;  // orders statistic updates (ties rank the earlier one first)
};

}  // namespace fakebackend
