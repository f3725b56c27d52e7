/*
 * Turns a call name and a JSON body into an HTTP request and whatever comes back into one
 * PlayFabResult. Post hands the raw response to Parse, which rules out a missing response, then a
 * body that is no JSON object, then an error envelope, and only after that takes the data.
 * Failures are built through Failure, so their messages pass through SafeText.
 */
#include "game/model/PlayFabHttp.h"

#include <cctype>

#include "engine/platform/HttpClient.h"
#include "game/model/PlayFabJsonReader.h"

namespace OVFramework::Framework::PlayFabSDK {
namespace {

using nlohmann::json;

constexpr std::size_t kMaxText = 256;

PlayFabResult Failure(int httpCode, PlayFabErrorCode code, std::string name, std::string_view message) {
  PlayFabResult result;
  result.Error = {httpCode, code, std::move(name), PlayFabHttp::SafeText(message)};
  return result;
}

PlayFabResult Local(int httpCode, PlayFabErrorCode code, std::string_view message) {
  return Failure(httpCode, code, PlayFabErrorName(code), message);
}

// The name enters the result without SafeText, so it is held to 1 to 64 letters and digits here.
// The cast is needed because isalnum is undefined for negative char values.
bool IsErrorName(std::string_view name) {
  if (name.empty() || name.size() > 64) return false;
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}

}  // namespace

std::string PlayFabHttp::SafeText(std::string_view text) {
  std::string out(text.substr(0, kMaxText));
  if (text.size() > kMaxText)  // do not end inside a multi-byte character
    while (!out.empty() && (static_cast<unsigned char>(out.back()) & 0xC0) == 0x80) out.pop_back();
  // Drops a lead byte left without its followers. If bytes 256 and 257 are C3 A9, the cut keeps
  // only C3, and 255 bytes remain. A whole multi-byte character ending exactly at the cut goes
  // too.
  if (!out.empty() && static_cast<unsigned char>(out.back()) >= 0xC0) out.pop_back();
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  return out;
}

PlayFabHttp::PlayFabHttp(PlayFabSettings settings, engine::HttpClient& http)
    : settings(std::move(settings)), http(http) {}

void PlayFabHttp::Post(std::string_view call, const json& body, const std::string& sessionTicket,
                       Completion completion) {
  engine::HttpHeaders headers{{"Content-Type", "application/json"}};
  if (!sessionTicket.empty()) headers.emplace_back("X-Authorization", sessionTicket);
  std::string text = body.dump(-1, ' ', false, json::error_handler_t::replace);
  // The closure owns the completion and does not capture this, so an answer can arrive after this
  // object is gone.
  http.Post(settings.Url(call), std::move(headers), std::move(text), settings.Timeout,
            [completion = std::move(completion)](const engine::HttpResponse& response) {
              if (completion) completion(Parse(response));
            });
}

PlayFabResult PlayFabHttp::Parse(const engine::HttpResponse& response) {
  if (!response.Received()) return Local(0, PlayFabErrorCode::ConnectionError, response.error);
  int status = response.status;
  bool httpError = status < 200 || status >= 300;
  json document = json::parse(response.body, nullptr, false);
  // With exceptions off, bad JSON gives a discarded value. An HTML page with status 502 becomes
  // ServiceUnavailable, the same page with status 200 JsonParseError.
  if (document.is_discarded() || !document.is_object()) {
    if (httpError)
      return Local(status, PlayFabErrorCode::ServiceUnavailable, "HTTP " + std::to_string(status));
    return Local(status, PlayFabErrorCode::JsonParseError, "The answer is not a JSON object");
  }

  // Error members count even under a 2xx status. The contains tests come first because operator[]
  // would insert a missing key.
  bool hasError = (document.contains("error") && !document["error"].is_null()) ||
                  (document.contains("errorCode") && !document["errorCode"].is_null());
  if (hasError || httpError) {
    PlayFabJsonReader reader(document);
    std::string name = reader.String("error", PlayFabJsonReader::Required);
    std::string message = reader.String("errorMessage");
    // Looked up directly, since reader.Int would give 0 for a missing code and hide the
    // difference.
    auto code = document.find("errorCode");
    auto number = code != document.end() ? PlayFabJsonReader::SaturatedInt(*code) : std::nullopt;
    if (!reader.Ok() || !number || !IsErrorName(name)) {
      if (httpError)
        return Local(status, PlayFabErrorCode::ServiceUnavailable, "HTTP " + std::to_string(status));
      return Local(status, PlayFabErrorCode::JsonParseError, "The error answer is malformed");
    }
    // The number is the backend's own and need not match a named enumerator.
    return Failure(status, static_cast<PlayFabErrorCode>(*number), std::move(name), message);
  }

  PlayFabJsonReader reader(document);
  const json* data = reader.Object("data", PlayFabJsonReader::Required);
  // An empty data object is still a success; only a missing, null or non-object one is refused.
  if (!reader.Ok() || !data) return Local(status, PlayFabErrorCode::JsonParseError, "The answer has no data");
  PlayFabResult result;
  result.Ok = true;
  result.Data = *data;
  return result;
}

}  // namespace OVFramework::Framework::PlayFabSDK
