/*
 * Runs an in-memory game backend over HTTP on the loopback address, so a client can be tested
 * without the hosted service. Start binds the server and runs a listener thread plus a watchdog
 * that ends serving after a set lifetime. A request goes through Handle, which records it, applies
 * any injected fault and checks the session, and then Dispatch, which validates the fields and
 * reads or changes the players, statistics and title data. Tests set up and inspect that same
 * state directly, so both sides take one mutex, and the private helpers expect it to be held
 * already.
 */
#include "tools/fakebackend/FakeBackend.h"

#include <httplib.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <limits>
#include <random>

namespace fakebackend {
namespace {

using nlohmann::json;

// LookupCall accepts only what is listed here. A new call needs an entry in this table, a text in
// Name and a case in Dispatch; left out of the table, it is answered with 404.
constexpr std::array<FakeBackend::Call, 13> kCalls = {
    FakeBackend::Call::LoginWithCustomID,
    FakeBackend::Call::GetPlayerProfile,
    FakeBackend::Call::UpdateAvatarUrl,
    FakeBackend::Call::UpdateUserTitleDisplayName,
    FakeBackend::Call::GetUserData,
    FakeBackend::Call::UpdateUserData,
    FakeBackend::Call::GetUserPublisherData,
    FakeBackend::Call::UpdateUserPublisherData,
    FakeBackend::Call::UpdatePlayerStatistics,
    FakeBackend::Call::GetLeaderboard,
    FakeBackend::Call::GetLeaderboardAroundPlayer,
    FakeBackend::Call::GetPlayerStatistics,
    FakeBackend::Call::GetTitleData,
};

// One row ties a backend error code to its name and to the HTTP status and status text sent with
// it.
struct ErrorInfo {
  int code;
  const char* name;
  int httpStatus;
  const char* status;
};

// The backend's error codes the game meets; others are reported as 400 with the name given.
constexpr ErrorInfo kErrors[] = {
    {1000, "InvalidParams", 400, "BadRequest"},      {1001, "AccountNotFound", 400, "BadRequest"},
    {1002, "AccountBanned", 403, "Forbidden"},       {1004, "InvalidTitleId", 400, "BadRequest"},
    {1074, "NotAuthenticated", 401, "Unauthorized"}, {1123, "ServiceUnavailable", 503, "ServiceUnavailable"},
};

// Null for a code outside the table; callers then supply their own name and status.
const ErrorInfo* FindError(int code) {
  for (const auto& error : kErrors)
    if (error.code == code) return &error;
  return nullptr;
}

// UTC in whole seconds, with the milliseconds fixed at 000. The text takes 24 characters, which
// fits the buffer with its terminator.
std::string NowIso() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S.000Z", &utc);
  return text;
}

// Fills from the right, four bits at a time, padding with zeros and dropping bits that do not fit:
// Hex(0x1A2, 4) gives "01A2", Hex(0x12345, 4) gives "2345".
std::string Hex(std::uint64_t value, int digits) {
  static const char* kDigits = "0123456789ABCDEF";
  std::string text(static_cast<std::size_t>(digits), '0');
  for (int i = digits - 1; i >= 0; --i, value >>= 4) text[static_cast<std::size_t>(i)] = kDigits[value & 15];
  return text;
}

// Field readers: absent is fine (the default stays), present with another type is not.
bool ReadString(const json& object, const char* key, std::string& out) {
  auto it = object.find(key);
  // An explicit null counts as absent too, so the caller's default survives it.
  if (it == object.end() || it->is_null()) return true;
  if (!it->is_string()) return false;
  out = it->get<std::string>();
  return true;
}

// The value is read as 64 bits so the range can be checked before narrowing: 2147483648 is refused
// instead of wrapping. A number written with a fraction, such as 5.0, is refused as well.
bool ReadInt(const json& object, const char* key, std::optional<int>& out) {
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return true;
  if (!it->is_number_integer()) return false;
  auto value = it->get<std::int64_t>();
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return false;
  out = static_cast<int>(value);
  return true;
}

// The result is set only once every item has proved to be a text. An empty list is kept apart from
// an absent one: as a filter the first selects nothing, the second everything.
bool ReadStrings(const json& object, const char* key, std::optional<std::vector<std::string>>& out) {
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return true;
  if (!it->is_array()) return false;
  std::vector<std::string> values;
  for (const auto& item : *it) {
    if (!item.is_string()) return false;
    values.push_back(item.get<std::string>());
  }
  out = std::move(values);
  return true;
}

// True only for a boolean true; a missing key, another type or constraints that are not an object
// all read as false.
bool Flag(const json& show, const char* key) {
  if (!show.is_object()) return false;
  auto it = show.find(key);
  return it != show.end() && it->is_boolean() && it->get<bool>();
}

}  // namespace

// One planned misbehaviour for a call. The kind decides which fields count: Error uses code, name
// and message, Transport uses transport, Raw uses httpStatus and body.
struct FakeBackend::Fault {
  enum class Kind { Error, Transport, Raw } kind = Kind::Error;
  TransportFault transport = TransportFault::Delay;
  int code = 0;
  std::string name;
  std::string message;
  int httpStatus = 200;
  std::string body;
  // Requests still to be hit. Only a positive number counts down; zero or a negative one keeps the
  // fault until it is replaced or cleared.
  int remaining = -1;
};

// One account's whole state. User data and publisher data are separate stores, each with its own
// version counter.
struct FakeBackend::Player {
  std::string playFabId;
  std::string customId;
  std::string displayName;
  std::string avatarUrl;
  std::string countryCode;
  std::map<std::string, Record> userData;
  std::uint32_t dataVersion = 0;
  std::map<std::string, Record> publisherData;
  std::uint32_t publisherDataVersion = 0;
  // The sequence is taken from a shared counter at each write and settles the order of players
  // with equal values.
  std::map<std::string, std::pair<int, std::uint64_t>> statistics;  // value, update sequence
};

// Holds the httplib server; its address must not change while the listener and watchdog threads
// use it.
class FakeBackend::Server {
 public:
  httplib::Server http;
};

namespace {

// Wraps the data in the success envelope, in which the body repeats the HTTP status as its code.
std::string OkBody(const json& data) { return json{{"code", 200}, {"status", "OK"}, {"data", data}}.dump(); }

}  // namespace

FakeBackend::FakeBackend(std::string titleId) : titleId(std::move(titleId)) {}

// The threads and the request handler use this object, so they have to be finished before its
// members go.
FakeBackend::~FakeBackend() { Stop(); }

// These texts are also the last part of the request path, since LookupCall compares against them;
// changing one changes the URL the call answers to.
const char* FakeBackend::Name(Call call) {
  switch (call) {
    case Call::LoginWithCustomID:
      return "LoginWithCustomID";
    case Call::GetPlayerProfile:
      return "GetPlayerProfile";
    case Call::UpdateAvatarUrl:
      return "UpdateAvatarUrl";
    case Call::UpdateUserTitleDisplayName:
      return "UpdateUserTitleDisplayName";
    case Call::GetUserData:
      return "GetUserData";
    case Call::UpdateUserData:
      return "UpdateUserData";
    case Call::GetUserPublisherData:
      return "GetUserPublisherData";
    case Call::UpdateUserPublisherData:
      return "UpdateUserPublisherData";
    case Call::UpdatePlayerStatistics:
      return "UpdatePlayerStatistics";
    case Call::GetLeaderboard:
      return "GetLeaderboard";
    case Call::GetLeaderboardAroundPlayer:
      return "GetLeaderboardAroundPlayer";
    case Call::GetPlayerStatistics:
      return "GetPlayerStatistics";
    case Call::GetTitleData:
      return "GetTitleData";
  }
  return "";
}

// Returns true at once when already serving, without extending the lifetime. False means that no
// port could be bound or that the accept loop was not seen running within five seconds.
bool FakeBackend::Start(std::chrono::milliseconds lifetime) {
  if (Running()) return true;
  Stop();  // clears up after a server that ended with its lifetime
  std::unique_lock lock(mutex);
  stopping = false;
  // Kept local until a port is bound, so a failed start leaves no server behind for Stop or
  // Running to find.
  auto next = std::make_unique<Server>();
  // Eight workers let other requests be answered while a delayed one occupies its thread. httplib
  // takes ownership of the pool.
  next->http.new_task_queue = [] { return new httplib::ThreadPool(8); };
  next->http.set_read_timeout(2, 0);
  next->http.set_write_timeout(2, 0);
  // One request per connection: no idle keep-alive connection can hold Stop() up.
  next->http.set_keep_alive_max_count(1);
  // 8 shifted left by 20 is 8,388,608 bytes, so larger request bodies are refused before Handle
  // sees them.
  next->http.set_payload_max_length(8u << 20);
  // The captured letters are the call name. Paths of another shape never reach Handle and so are
  // not counted as requests.
  next->http.Post(R"(/Client/([A-Za-z]+))",
                  [this](const httplib::Request& request, httplib::Response& response) {
                    Answer answer = Handle(request.matches[1].str(), request.get_header_value("Content-Type"),
                                           request.get_header_value("X-Authorization"), request.body);
                    response.status = answer.status;
                    response.set_content(answer.body, answer.contentType.c_str());
                  });
  // A restart first tries the port used before, so a base URL handed out earlier can keep working;
  // if that port is taken, any free one will do.
  int bound = -1;
  if (port > 0 && next->http.bind_to_port("127.0.0.1", port)) bound = port;
  if (bound <= 0) bound = next->http.bind_to_any_port("127.0.0.1");
  if (bound <= 0) return false;
  port = bound;
  server = std::move(next);
  // The threads use this plain pointer without the lock, which holds up because Stop joins them
  // before it destroys the server.
  Server* raw = server.get();
  listener = std::thread([raw] { raw->http.listen_after_bind(); });
  // Released before waiting, since requests may already be arriving and Handle needs the mutex.
  lock.unlock();

  // stop() only takes effect once the accept loop runs, so wait for it (bounded).
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!raw->http.is_running() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));

  // Sleeps on the condition that Stop signals, so a normal stop ends it early. When the lifetime
  // runs out it only halts serving; the server object and the finished threads stay until Stop or
  // the next Start clears them up.
  watchdog = std::thread([this, raw, lifetime] {
    std::unique_lock guard(mutex);
    if (wake.wait_for(guard, lifetime, [this] { return stopping; })) return;
    // The lock is dropped first so that requests in progress can still finish while the server
    // shuts down.
    guard.unlock();
    raw->http.stop();  // the test ran too long: stop serving, so it cannot hang on us
  });
  return raw->http.is_running();
}

// The order matters: raise the flag, wake the waiters, join the watchdog, halt the server, join
// the listener, and only then destroy the server both threads point to. A repeated call returns
// early because the server is gone.
void FakeBackend::Stop() {
  {
    std::lock_guard lock(mutex);
    if (!server) return;
    // Set under the lock so that a thread about to wait cannot miss it. It releases both the
    // watchdog and any request held by a Delay fault.
    stopping = true;
  }
  wake.notify_all();
  if (watchdog.joinable()) watchdog.join();
  server->http.stop();
  // Joined without holding the mutex: the listener waits for its workers, and those may need the
  // mutex to finish their answers.
  if (listener.joinable()) listener.join();
  std::lock_guard lock(mutex);
  server.reset();
}

// Can be false while the server object still exists, namely after the watchdog has stopped it.
bool FakeBackend::Running() const {
  std::lock_guard lock(mutex);
  return server && server->http.is_running();
}

// Keeps the last bound port after Stop, which is what lets Start ask for it again.
int FakeBackend::Port() const {
  std::lock_guard lock(mutex);
  return port;
}

std::string FakeBackend::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(Port()); }

// Takes the name from the table, so 1074 becomes "NotAuthenticated"; an unlisted 1234 becomes
// "Error1234" and is answered with HTTP 400.
void FakeBackend::InjectError(Call call, int errorCode, int times) {
  const ErrorInfo* info = FindError(errorCode);
  std::string name = info ? info->name : "Error" + std::to_string(errorCode);
  InjectError(call, errorCode, name, "Injected " + name, times);
}

// A call holds one fault at a time, so this replaces whatever was injected for it before. The HTTP
// status is not stored but looked up from the code when the fault is answered.
void FakeBackend::InjectError(Call call, int errorCode, std::string errorName, std::string errorMessage,
                              int times) {
  auto fault = std::make_unique<Fault>();
  fault->kind = Fault::Kind::Error;
  fault->code = errorCode;
  fault->name = std::move(errorName);
  fault->message = std::move(errorMessage);
  fault->remaining = times;
  std::lock_guard lock(mutex);
  faults[call] = std::move(fault);
}

void FakeBackend::InjectTransportFault(Call call, TransportFault kind, int times) {
  auto fault = std::make_unique<Fault>();
  fault->kind = Fault::Kind::Transport;
  fault->transport = kind;
  fault->remaining = times;
  std::lock_guard lock(mutex);
  faults[call] = std::move(fault);
}

// The body goes out exactly as given, labelled as JSON even when it is not, under the chosen HTTP
// status.
void FakeBackend::InjectRawResponse(Call call, int httpStatus, std::string body, int times) {
  auto fault = std::make_unique<Fault>();
  fault->kind = Fault::Kind::Raw;
  fault->httpStatus = httpStatus;
  fault->body = std::move(body);
  fault->remaining = times;
  std::lock_guard lock(mutex);
  faults[call] = std::move(fault);
}

// A request already waiting in a Delay fault works on its own copy and is not cut short by this.
void FakeBackend::ClearFaults() {
  std::lock_guard lock(mutex);
  faults.clear();
}

// Affects only calls with a Delay fault, and is read when the wait begins, so a wait under way
// keeps its old length.
void FakeBackend::SetDelay(std::chrono::milliseconds value) {
  std::lock_guard lock(mutex);
  delay = value;
}

// Players and their data remain. Old tickets are answered with 1074 until the client logs in
// again.
void FakeBackend::ExpireSessions() {
  std::lock_guard lock(mutex);
  sessions.clear();
}

// The caller holds the mutex and has checked that customId is new. The id is drawn again while it
// is taken, and both maps are filled together so that lookups by either id agree.
std::string FakeBackend::NewPlayer(const std::string& customId) {
  static std::mt19937_64 random{std::random_device{}()};
  std::string id;
  do id = Hex(random(), 16);
  while (players.count(id));
  auto player = std::make_unique<Player>();
  player->playFabId = id;
  player->customId = customId;
  players[id] = std::move(player);
  customIds[customId] = id;
  return id;
}

// For a known customId this keeps the id, data and statistics and overwrites just the three
// profile fields. A later login with that customId reports NewlyCreated as false.
std::string FakeBackend::AddPlayer(const std::string& customId, const std::string& displayName,
                                   const std::string& avatarUrl, const std::string& countryCode) {
  std::lock_guard lock(mutex);
  auto existing = customIds.find(customId);
  std::string id = existing != customIds.end() ? existing->second : NewPlayer(customId);
  Player& player = *players[id];
  player.displayName = displayName;
  player.avatarUrl = avatarUrl;
  player.countryCode = countryCode;
  return id;
}

// An unknown player is ignored without notice, as in the other setters that take a player id.
void FakeBackend::SetCountry(const std::string& playFabId, const std::string& countryCode) {
  std::lock_guard lock(mutex);
  if (auto* player = FindPlayer(playFabId)) player->countryCode = countryCode;
}

// Creates the statistic if needed and leaves its version and reset date alone. Values already
// stored are not recomputed; the aggregation matters from the next client update on.
void FakeBackend::DefineStatistic(const std::string& name, Aggregation aggregation) {
  std::lock_guard lock(mutex);
  statistics[name].aggregation = aggregation;
}

void FakeBackend::SetStatisticVersion(const std::string& name, int version) {
  std::lock_guard lock(mutex);
  statistics[name].version = version;
}

void FakeBackend::SetStatisticNextReset(const std::string& name, const std::string& isoDate) {
  std::lock_guard lock(mutex);
  statistics[name].nextReset = isoDate;
}

// Stores the value as given, without the aggregation that a client update goes through. The fresh
// sequence number ranks the player behind those who already hold the same value.
void FakeBackend::SetStatistic(const std::string& playFabId, const std::string& name, int value) {
  std::lock_guard lock(mutex);
  statistics.try_emplace(name);
  if (auto* player = FindPlayer(playFabId)) player->statistics[name] = {value, ++sequence};
}

// Raises the data version just as a client's write does, so a client comparing versions notices
// the change.
void FakeBackend::SetUserData(const std::string& playFabId, const std::string& key, const std::string& value,
                              const std::string& permission) {
  std::lock_guard lock(mutex);
  if (auto* player = FindPlayer(playFabId)) {
    player->userData[key] = {value, permission};
    ++player->dataVersion;
  }
}

void FakeBackend::SetTitleData(const std::string& key, const std::string& value) {
  std::lock_guard lock(mutex);
  titleData[key] = value;
}

std::optional<std::string> FakeBackend::PlayFabIdOf(const std::string& customId) const {
  std::lock_guard lock(mutex);
  auto it = customIds.find(customId);
  if (it == customIds.end()) return std::nullopt;
  return it->second;
}

// Returns a copy, so a test can look through it after the lock is released while requests go on
// changing the original. An unknown player gives an empty map.
std::map<std::string, FakeBackend::Record> FakeBackend::UserData(const std::string& playFabId) const {
  std::lock_guard lock(mutex);
  const Player* player = FindPlayer(playFabId);
  return player ? player->userData : std::map<std::string, Record>{};
}

std::uint32_t FakeBackend::DataVersion(const std::string& playFabId) const {
  std::lock_guard lock(mutex);
  const Player* player = FindPlayer(playFabId);
  return player ? player->dataVersion : 0;
}

std::map<std::string, FakeBackend::Record> FakeBackend::PublisherData(const std::string& playFabId) const {
  std::lock_guard lock(mutex);
  const Player* player = FindPlayer(playFabId);
  return player ? player->publisherData : std::map<std::string, Record>{};
}

// Empty both for an unknown player and for a player without a value, which keeps a stored 0
// distinguishable.
std::optional<int> FakeBackend::Statistic(const std::string& playFabId, const std::string& name) const {
  std::lock_guard lock(mutex);
  const Player* player = FindPlayer(playFabId);
  if (!player) return std::nullopt;
  auto it = player->statistics.find(name);
  if (it == player->statistics.end()) return std::nullopt;
  return it->second.first;
}

std::string FakeBackend::DisplayName(const std::string& playFabId) const {
  std::lock_guard lock(mutex);
  const Player* player = FindPlayer(playFabId);
  return player ? player->displayName : std::string();
}

std::string FakeBackend::AvatarUrl(const std::string& playFabId) const {
  std::lock_guard lock(mutex);
  const Player* player = FindPlayer(playFabId);
  return player ? player->avatarUrl : std::string();
}

// Counts each request that named this call, including those answered by a fault or refused for a
// bad session.
int FakeBackend::Requests(Call call) const {
  std::lock_guard lock(mutex);
  auto it = requestCounts.find(call);
  return it == requestCounts.end() ? 0 : it->second;
}

int FakeBackend::TotalRequests() const {
  std::lock_guard lock(mutex);
  int total = 0;
  for (const auto& [call, count] : requestCounts) total += count;
  return total;
}

// Null when the call was never received, and also when its last body could not be parsed.
json FakeBackend::LastRequest(Call call) const {
  std::lock_guard lock(mutex);
  auto it = lastBodies.find(call);
  return it == lastBodies.end() ? json() : it->second;
}

// The session header exactly as it arrived, whether or not it was a valid ticket.
std::string FakeBackend::LastAuthorization(Call call) const {
  std::lock_guard lock(mutex);
  auto it = lastAuthorizations.find(call);
  return it == lastAuthorizations.end() ? std::string() : it->second;
}

// Takes no lock, so the caller must hold the mutex. The pointer stays good as players are added,
// because the map owns them through separate allocations.
FakeBackend::Player* FakeBackend::FindPlayer(const std::string& playFabId) {
  auto it = players.find(playFabId);
  return it == players.end() ? nullptr : it->second.get();
}

const FakeBackend::Player* FakeBackend::FindPlayer(const std::string& playFabId) const {
  auto it = players.find(playFabId);
  return it == players.end() ? nullptr : it->second.get();
}

namespace {

// The comparison is case-sensitive, and out is left untouched when nothing matches.
bool LookupCall(const std::string& name, FakeBackend::Call& out) {
  for (auto call : kCalls)
    if (name == FakeBackend::Name(call)) {
      out = call;
      return true;
    }
  return false;
}

// Hands the HTTP status back through the last parameter so that the response line and the body's
// code agree: 1074 gives 401 in both. Codes outside the table give 400.
std::string ErrorBody(int code, const std::string& name, const std::string& message, int& httpStatus) {
  const ErrorInfo* info = FindError(code);
  httpStatus = info ? info->httpStatus : 400;
  return json{{"code", httpStatus},
              {"status", info ? info->status : "BadRequest"},
              {"error", name},
              {"errorCode", code},
              {"errorMessage", message}}
      .dump();
}

}  // namespace

// Holds the mutex from here to the end of the answer, so requests are handled one at a time; only
// a Delay fault lets go of it while waiting.
FakeBackend::Answer FakeBackend::Handle(const std::string& callName, const std::string& contentType,
                                        const std::string& authorization, const std::string& body) {
  auto error = [](int code, const std::string& message) {
    Answer answer;
    const ErrorInfo* info = FindError(code);
    answer.body = ErrorBody(code, info ? info->name : "Error", message, answer.status);
    return answer;
  };
  std::unique_lock lock(mutex);
  Call call;
  if (!LookupCall(callName, call)) return {404, "Not Found", "text/plain"};
  // Recorded ahead of faults and checks, so tests can see what the client sent even when the
  // request is refused.
  ++requestCounts[call];
  lastAuthorizations[call] = authorization;
  // With exceptions switched off, bad JSON yields a discarded value. It is refused further down,
  // after faults have had their turn.
  json request = json::parse(body, nullptr, false);
  lastBodies[call] = request.is_discarded() ? json() : request;

  auto found = faults.find(call);
  if (found != faults.end()) {
    // Copied because the next line may destroy the original, and because the map can change while
    // a Delay wait has released the mutex.
    Fault fault = *found->second;
    // With times = 2 the first request leaves 1, the second reaches 0 and removes the fault, and
    // the third is answered normally.
    if (found->second->remaining > 0 && --found->second->remaining == 0) faults.erase(found);
    switch (fault.kind) {
      case Fault::Kind::Error: {
        Answer answer;
        answer.body = ErrorBody(fault.code, fault.name, fault.message, answer.status);
        return answer;
      }
      case Fault::Kind::Raw:
        return {fault.httpStatus, fault.body, "application/json"};
      case Fault::Kind::Transport:
        switch (fault.transport) {
          case TransportFault::MalformedJson:
            // Breaks off inside the data object, so the client sees a successful status with a
            // body it cannot parse.
            return {200, R"({"code":200,"status":"OK","data":{"SessionTicket":)", "application/json"};
          case TransportFault::Http500:
            return {500, "Internal Server Error", "text/plain"};
          case TransportFault::Delay:
            // The wait releases the mutex, so other requests and the test's own calls go on. Stop
            // wakes it early, and the client then gets a 503 instead of holding the shutdown up.
            if (wake.wait_for(lock, delay, [this] { return stopping; }))
              return {503, "stopping", "text/plain"};
            break;  // then answer as usual
        }
        break;
    }
  }

  // Tests the beginning only, so "application/json; charset=utf-8" is accepted as well.
  if (contentType.rfind("application/json", 0) != 0)
    return error(1000, "Content-Type must be application/json");
  if (!request.is_object()) return error(1000, "The request body is not a JSON object");
  std::string caller;
  // Login is the one call without a ticket. For the rest, the ticket decides which player is
  // acting, whatever the body says.
  if (call != Call::LoginWithCustomID) {
    auto session = sessions.find(authorization);
    if (authorization.empty() || session == sessions.end())
      return error(1074, "This API method requires a valid session ticket");
    caller = session->second;
  }
  return Dispatch(call, request, caller);
}

// Runs under the mutex held by Handle, with a request known to be an object. Outside login, caller
// comes from a session and sessions name existing players, which is why FindPlayer(caller) is
// dereferenced without a check. Cases that write validate the whole request first, so a refused
// one changes nothing.
FakeBackend::Answer FakeBackend::Dispatch(Call call, const json& request, const std::string& caller) {
  auto ok = [](const json& data) { return Answer{200, OkBody(data), "application/json"}; };
  auto error = [](int code, const std::string& message) {
    Answer answer;
    const ErrorInfo* info = FindError(code);
    answer.body = ErrorBody(code, info ? info->name : "Error", message, answer.status);
    return answer;
  };
  auto invalid = [&](const std::string& message) { return error(1000, message); };

  switch (call) {
    case Call::LoginWithCustomID: {
      std::string title, customId;
      if (!ReadString(request, "TitleId", title) || !ReadString(request, "CustomId", customId))
        return invalid("TitleId and CustomId must be texts");
      auto create = request.find("CreateAccount");
      if (create != request.end() && !create->is_boolean() && !create->is_null())
        return invalid("CreateAccount must be a boolean");
      if (title != titleId) return error(1004, "Invalid title id");
      if (customId.empty()) return invalid("CustomId is required");
      bool newlyCreated = false;
      auto existing = customIds.find(customId);
      std::string id;
      if (existing != customIds.end()) {
        id = existing->second;
      } else {
        // An account is made only on an explicit true; absent, null or false turns an unknown id
        // into error 1001.
        if (create == request.end() || !create->is_boolean() || !create->get<bool>())
          return error(1001, "User not found");
        id = NewPlayer(customId);
        newlyCreated = true;
      }
      // The running sequence number sets tickets of the same player apart. Logging in again adds a
      // session and leaves earlier tickets valid.
      std::string ticket = id + "-" + Hex(++sequence, 8) + "-" + Hex(std::random_device{}(), 8) + "-FAKE";
      sessions[ticket] = id;
      return ok({{"SessionTicket", ticket},
                 {"PlayFabId", id},
                 {"NewlyCreated", newlyCreated},
                 {"SettingsForUser", {{"NeedsAttribution", false}}},
                 {"LastLoginTime", NowIso()}});
    }

    case Call::GetPlayerProfile: {
      // Starts as the caller, so leaving PlayFabId out means one's own profile; an empty text is
      // treated the same way.
      std::string id = caller;
      if (!ReadString(request, "PlayFabId", id)) return invalid("PlayFabId must be a text");
      // The contains check has to come first: on a const json object, indexing a missing key is
      // not allowed.
      auto show = request.contains("ProfileConstraints") ? request["ProfileConstraints"] : json();
      if (!show.is_null() && !show.is_object()) return invalid("ProfileConstraints must be an object");
      const Player* player = FindPlayer(id.empty() ? caller : id);
      if (!player) return error(1001, "Player not found");
      return ok({{"PlayerProfile", Profile(*player, show)}});
    }

    case Call::UpdateAvatarUrl: {
      std::string url;
      // ReadString lets an absent field pass, so contains is what makes it mandatory. An empty
      // text is accepted and clears the avatar.
      if (!ReadString(request, "ImageUrl", url) || !request.contains("ImageUrl"))
        return invalid("ImageUrl is required");
      FindPlayer(caller)->avatarUrl = url;
      return ok(json::object());
    }

    case Call::UpdateUserTitleDisplayName: {
      std::string name;
      if (!ReadString(request, "DisplayName", name)) return invalid("DisplayName must be a text");
      // An absent name is still empty here and fails the same check; lengths 3 and 25 are both
      // allowed.
      if (name.size() < 3 || name.size() > 25) return invalid("DisplayName must be 3 to 25 characters");
      FindPlayer(caller)->displayName = name;
      return ok({{"DisplayName", name}});
    }

    case Call::GetUserData:
    case Call::GetUserPublisherData: {
      std::string id = caller;
      std::optional<std::vector<std::string>> keys;
      if (!ReadString(request, "PlayFabId", id) || !ReadStrings(request, "Keys", keys))
        return invalid("PlayFabId must be a text and Keys a list of texts");
      if (id.empty()) id = caller;
      const Player* player = FindPlayer(id);
      if (!player) return error(1001, "Player not found");
      // Another player's records are shown only if Public. Hidden ones and unknown keys are left
      // out without an error, while DataVersion still covers the whole store.
      bool own = id == caller;
      bool publisher = call == Call::GetUserPublisherData;
      const auto& records = publisher ? player->publisherData : player->userData;
      json data = json::object();
      for (const auto& [key, record] : records) {
        if (keys && std::find(keys->begin(), keys->end(), key) == keys->end()) continue;
        if (!own && record.Permission != "Public") continue;
        data[key] = {{"Value", record.Value}, {"LastUpdated", NowIso()}, {"Permission", record.Permission}};
      }
      return ok(
          {{"Data", data}, {"DataVersion", publisher ? player->publisherDataVersion : player->dataVersion}});
    }

    case Call::UpdateUserData:
    case Call::UpdateUserPublisherData: {
      // The permission applies to each key written by this request and is stored with it, so
      // rewriting a Public key without naming a permission makes it Private.
      std::string permission = "Private";
      std::optional<std::vector<std::string>> remove;
      if (!ReadString(request, "Permission", permission) || !ReadStrings(request, "KeysToRemove", remove))
        return invalid("Permission must be a text and KeysToRemove a list of texts");
      if (permission != "Public" && permission != "Private")
        return invalid("Permission must be Public or Private");
      auto data = request.find("Data");
      if (data != request.end() && !data->is_null() && !data->is_object())
        return invalid("Data must be an object");
      bool hasData = data != request.end() && data->is_object() && !data->empty();
      if (!hasData && (!remove || remove->empty())) return invalid("Data or KeysToRemove is required");
      // All values are checked before the first write, so one bad entry leaves the records and the
      // version as they were.
      if (hasData)
        for (const auto& [key, value] : data->items())
          if (key.empty() || (!value.is_string() && !value.is_null()))
            return invalid("Data values must be texts");
      Player& player = *FindPlayer(caller);
      bool publisher = call == Call::UpdateUserPublisherData;
      auto& records = publisher ? player.publisherData : player.userData;
      if (hasData)
        for (const auto& [key, value] : data->items()) {
          // A null value deletes its key, and deleting one that does not exist is no error.
          if (value.is_null())
            records.erase(key);
          else
            records[key] = {value.get<std::string>(), permission};
        }
      // Removal follows the writes, so a key named in both Data and KeysToRemove ends up gone.
      if (remove)
        for (const auto& key : *remove) records.erase(key);
      std::uint32_t& version = publisher ? player.publisherDataVersion : player.dataVersion;
      // One step per request, not per key: writing three keys and removing one raises the version
      // by 1.
      ++version;
      return ok({{"DataVersion", version}});
    }

    case Call::UpdatePlayerStatistics: {
      auto list = request.find("Statistics");
      if (list == request.end() || !list->is_array()) return invalid("Statistics must be a list");
      // Entries are gathered first and applied later, so a malformed one rejects the whole batch.
      std::vector<std::pair<std::string, int>> updates;
      for (const auto& item : *list) {
        if (!item.is_object()) return invalid("Statistics entries must be objects");
        std::string name;
        std::optional<int> value;
        if (!ReadString(item, "StatisticName", name) || !ReadInt(item, "Value", value) || name.empty() ||
            !value)
          return invalid("Each statistic needs a StatisticName text and a 32-bit Value");
        updates.emplace_back(name, *value);
      }
      Player& player = *FindPlayer(caller);
      for (const auto& [name, value] : updates) {
        const auto& definition = statistics[name];  // an unknown statistic is created as Last
        auto previous = player.statistics.find(name);
        // Summed in 64 bits and then clamped: 2147483647 plus 1 is stored as 2147483647 instead of
        // overflowing.
        std::int64_t next = value;
        if (definition.aggregation == Aggregation::Sum && previous != player.statistics.end())
          next += previous->second.first;
        next =
            std::clamp<std::int64_t>(next, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        // The sequence moves on even if the value is unchanged, so a resubmitted score falls
        // behind others that are equal to it.
        player.statistics[name] = {static_cast<int>(next), ++sequence};
      }
      return ok(json::object());
    }

    case Call::GetLeaderboard: {
      std::string name;
      std::optional<int> start, count;
      if (!ReadString(request, "StatisticName", name) || !ReadInt(request, "StartPosition", start) ||
          !ReadInt(request, "MaxResultsCount", count))
        return invalid("StatisticName must be a text, StartPosition and MaxResultsCount numbers");
      // StartPosition counts from 0 and has to be sent. A statistic nobody has defined is no error
      // and gives an empty list.
      if (name.empty() || !start || *start < 0)
        return invalid("StatisticName and StartPosition are required");
      int n = count.value_or(10);
      if (n < 1 || n > 100) return invalid("MaxResultsCount must be 1 to 100");
      auto show = request.contains("ProfileConstraints") ? request["ProfileConstraints"] : json();
      return ok(Leaderboard(name, *start, n, show));
    }

    case Call::GetLeaderboardAroundPlayer: {
      std::string name, id = caller;
      std::optional<int> count;
      if (!ReadString(request, "StatisticName", name) || !ReadString(request, "PlayFabId", id) ||
          !ReadInt(request, "MaxResultsCount", count))
        return invalid("StatisticName and PlayFabId must be texts, MaxResultsCount a number");
      if (name.empty()) return invalid("StatisticName is required");
      if (id.empty()) id = caller;
      int n = count.value_or(10);
      if (n < 1 || n > 100) return invalid("MaxResultsCount must be 1 to 100");
      // Checked here because AroundPlayer dereferences the player when it has no value in the
      // ranking.
      if (!FindPlayer(id)) return error(1001, "Player not found");
      auto show = request.contains("ProfileConstraints") ? request["ProfileConstraints"] : json();
      return ok(AroundPlayer(name, id, n, show));
    }

    case Call::GetPlayerStatistics: {
      std::optional<std::vector<std::string>> names;
      if (!ReadStrings(request, "StatisticNames", names))
        return invalid("StatisticNames must be a list of texts");
      // Covers the caller's own statistics only; names the player has no value for are skipped.
      const Player& player = *FindPlayer(caller);
      json list = json::array();
      for (const auto& [name, slot] : player.statistics) {
        if (names && std::find(names->begin(), names->end(), name) == names->end()) continue;
        auto definition = statistics.find(name);
        list.push_back({{"StatisticName", name},
                        {"Value", slot.first},
                        {"Version", definition == statistics.end() ? 0 : definition->second.version}});
      }
      return ok({{"Statistics", list}});
    }

    case Call::GetTitleData: {
      std::optional<std::vector<std::string>> keys;
      if (!ReadStrings(request, "Keys", keys)) return invalid("Keys must be a list of texts");
      json data = json::object();
      // An absent Keys returns everything, an empty list nothing, and unknown keys are left out.
      for (const auto& [key, value] : titleData)
        if (!keys || std::find(keys->begin(), keys->end(), key) != keys->end()) data[key] = value;
      return ok({{"Data", data}});
    }
  }
  return invalid("Unknown call");
}

// The three ids are always present. An optional field needs both its flag in show and a value that
// is not empty, so clients also meet profiles with fields missing.
json FakeBackend::Profile(const Player& player, const json& show) const {
  json profile = {{"PublisherId", "FAKEPUBLISHER"}, {"TitleId", titleId}, {"PlayerId", player.playFabId}};
  if (Flag(show, "ShowDisplayName") && !player.displayName.empty())
    profile["DisplayName"] = player.displayName;
  if (Flag(show, "ShowAvatarUrl") && !player.avatarUrl.empty()) profile["AvatarUrl"] = player.avatarUrl;
  // Only the country code belongs to the player; the other location fields are fixed filler. The
  // result is a list holding one location.
  if (Flag(show, "ShowLocations") && !player.countryCode.empty())
    profile["Locations"] = json::array({{{"ContinentCode", "EU"},
                                         {"CountryCode", player.countryCode},
                                         {"City", "Testville"},
                                         {"Latitude", 0.0},
                                         {"Longitude", 0.0}}});
  return profile;
}

// The display name appears here whatever the constraints say, while Profile is attached only if
// the client sent a constraints object, even an empty one.
json FakeBackend::Entry(const Player& player, int value, int position, const json& show) const {
  json entry = {{"PlayFabId", player.playFabId}, {"StatValue", value}, {"Position", position}};
  if (!player.displayName.empty()) entry["DisplayName"] = player.displayName;
  if (show.is_object()) entry["Profile"] = Profile(player, show);
  return entry;
}

// Built afresh from all players on each call, leaving out those without a value. Values 50
// (sequence 7), 80 (9) and 50 (3) come out as 80, 50 (3), 50 (7). The pointers refer to the stored
// players, so use them under the mutex.
std::vector<std::pair<const FakeBackend::Player*, int>> FakeBackend::Ranking(
    const std::string& statistic) const {
  std::vector<std::tuple<int, std::uint64_t, const Player*>> rows;
  for (const auto& [id, player] : players) {
    auto it = player->statistics.find(statistic);
    if (it != player->statistics.end()) rows.emplace_back(it->second.first, it->second.second, player.get());
  }
  // Highest value first; among equal values the one that got there first.
  std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
    if (std::get<0>(a) != std::get<0>(b)) return std::get<0>(a) > std::get<0>(b);
    return std::get<1>(a) < std::get<1>(b);
  });
  std::vector<std::pair<const Player*, int>> ranking;
  for (const auto& row : rows) ranking.emplace_back(std::get<2>(row), std::get<0>(row));
  return ranking;
}

// Position is the place in the full ranking, not on the page: start 20 and count 10 over 25
// players give positions 20 to 24. A start past the end gives an empty list.
json FakeBackend::Leaderboard(const std::string& statistic, int start, int count, const json& show) const {
  auto ranking = Ranking(statistic);
  json rows = json::array();
  for (int i = start; i < static_cast<int>(ranking.size()) && i < start + count; ++i)
    rows.push_back(Entry(*ranking[static_cast<std::size_t>(i)].first,
                         ranking[static_cast<std::size_t>(i)].second, i, show));
  json data = {{"Leaderboard", rows}};
  auto definition = statistics.find(statistic);
  data["Version"] = definition == statistics.end() ? 0 : definition->second.version;
  if (definition != statistics.end() && !definition->second.nextReset.empty())
    data["NextReset"] = definition->second.nextReset;
  return data;
}

json FakeBackend::AroundPlayer(const std::string& statistic, const std::string& playFabId, int count,
                               const json& show) const {
  auto ranking = Ranking(statistic);
  // A count of 0 yields no rows but does fill in Version and NextReset; the list is replaced at
  // the end.
  json data = Leaderboard(statistic, 0, 0, show);
  json rows = json::array();
  auto own = std::find_if(ranking.begin(), ranking.end(),
                          [&](const auto& row) { return row.first->playFabId == playFabId; });
  if (own == ranking.end()) {
    // As the hosted backend does, a player without a value is listed alone at position 0 with value 0.
    rows.push_back(Entry(*FindPlayer(playFabId), 0, 0, show));
  } else {
    int size = static_cast<int>(ranking.size());
    int index = static_cast<int>(own - ranking.begin());
    // Puts the player mid-window and slides it at the ends to stay full. With 20 players and count
    // 5, index 10 gives positions 8 to 12, and index 19 would start at 17 but is pulled back to
    // 15. The inner max keeps the upper bound from going negative when count exceeds the ranking,
    // since clamp needs its bounds in order.
    int first = std::clamp(index - (count - 1) / 2, 0, std::max(0, size - count));
    for (int i = first; i < size && i < first + count; ++i)
      rows.push_back(Entry(*ranking[static_cast<std::size_t>(i)].first,
                           ranking[static_cast<std::size_t>(i)].second, i, show));
  }
  data["Leaderboard"] = rows;
  return data;
}

}  // namespace fakebackend
