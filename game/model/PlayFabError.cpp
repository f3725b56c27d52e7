/*
 * Turns a backend error code into a fixed text, for instance for a log line. The texts are string
 * literals, so the caller neither frees them nor has to copy them to keep them.
 */
#include "game/model/PlayFabError.h"

namespace OVFramework::Framework::PlayFabSDK {

const char* PlayFabErrorName(PlayFabErrorCode code) {
  // There is no default case, which lets a compiler warn when a new code is added to the enum
  // without a name.
  switch (code) {
    case PlayFabErrorCode::Success:
      return "Success";
    case PlayFabErrorCode::Unknown:
      return "Unknown";
    case PlayFabErrorCode::ConnectionError:
      return "ConnectionError";
    case PlayFabErrorCode::JsonParseError:
      return "JsonParseError";
    case PlayFabErrorCode::InvalidParams:
      return "InvalidParams";
    case PlayFabErrorCode::AccountNotFound:
      return "AccountNotFound";
    case PlayFabErrorCode::AccountBanned:
      return "AccountBanned";
    case PlayFabErrorCode::InvalidTitleId:
      return "InvalidTitleId";
    case PlayFabErrorCode::NotAuthenticated:
      return "NotAuthenticated";
    case PlayFabErrorCode::ServiceUnavailable:
      return "ServiceUnavailable";
  }
  // Reached by a number from the wire that has no enumerator, such as 1003. It shares its text
  // with the Unknown code, so the number is needed to tell them apart.
  return "Unknown";
}

}  // namespace OVFramework::Framework::PlayFabSDK
