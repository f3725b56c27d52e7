#pragma once
// One client call of the backend's REST API: a JSON POST to <base>/Client/<Call>, with the session
// ticket in X-Authorization once logged in, and the answer's envelope checked: {"code":200,
// "status":"OK","data":{...}} is a success, {"error":...,"errorCode":...,"errorMessage":...} the
// backend's error, and anything else (no answer, not JSON, an HTTP error page) a local error.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "game/model/PlayFabError.h"
#include "game/model/PlayFabSettings.h"

namespace engine {
class HttpClient;
struct HttpResponse;
}  // namespace engine

namespace OVFramework::Framework::PlayFabSDK {

struct PlayFabResult {
  bool Ok = false;
  nlohmann::json Data;  // the "data" object of a success
  PlayFabError Error;   // set on failure
};

class PlayFabHttp {
 public:
  using Completion = std::function<void(const PlayFabResult&)>;

  // `http` must outlive this object.
  PlayFabHttp(PlayFabSettings settings, engine::HttpClient& http);

  const PlayFabSettings& Settings() const { return settings; }
  void SetSettings(PlayFabSettings value) { settings = std::move(value); }

  // The completion runs on the main thread (from the dispatcher), exactly once unless the HTTP client
  // is destroyed first. Texts in the body that are not UTF-8 are replaced, never thrown about.
  void Post(std::string_view call, const nlohmann::json& body, const std::string& sessionTicket,
            Completion completion);

  static PlayFabResult Parse(const engine::HttpResponse& response);
  // Control characters blanked, cut to a bounded length on a character boundary: fit for a log line.
  static std::string SafeText(std::string_view text);

 private:
  PlayFabSettings settings;
  engine::HttpClient& http;
};

}  // namespace OVFramework::Framework::PlayFabSDK
