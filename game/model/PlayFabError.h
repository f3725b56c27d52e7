#pragma once
// The backend's error codes the client produces or reacts to, and one failed call as the client sees it.
#include <string>

namespace OVFramework::Framework::PlayFabSDK {

// Values are the backend's own; any other code from the wire is kept as its number.
enum class PlayFabErrorCode : int {
  Success = 0,
  Unknown = 1,
  ConnectionError = 2,  // no answer: refused, timed out, TLS failure, too large
  JsonParseError = 3,   // an answer that is not the expected JSON
  InvalidParams = 1000,
  AccountNotFound = 1001,
  AccountBanned = 1002,
  InvalidTitleId = 1004,
  NotAuthenticated = 1074,
  ServiceUnavailable = 1123,  // an HTTP error without a backend error body
};

// The name of a code the client knows; "Unknown" otherwise.
const char* PlayFabErrorName(PlayFabErrorCode code);

struct PlayFabError {
  int HttpCode = 0;  // 0 when no answer arrived
  PlayFabErrorCode Error = PlayFabErrorCode::Unknown;
  std::string ErrorName;     // the backend's name of the code, e.g. "NotAuthenticated"
  std::string ErrorMessage;  // bounded, without control characters; safe to log
};

}  // namespace OVFramework::Framework::PlayFabSDK
