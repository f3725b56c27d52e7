#pragma once
// Which backend title the client talks to, and where. The title id comes from the environment
// (VARDOSK_TITLE_ID) or from "backend.json" ({"titleId": "..."}) in the data folder; a base URL
// (VARDOSK_BACKEND_URL, or set by a test) replaces the hosted address "https://<titleId>.playfabapi.com".
// Only the public title id is configured: the client API needs no secret, so none ships.
#include <chrono>
#include <string>
#include <string_view>

namespace OVFramework::Framework::PlayFabSDK {

struct PlayFabSettings {
  std::string TitleId;
  std::string BaseUrl;  // empty: the hosted address of the title
  std::chrono::milliseconds Timeout{15'000};

  // The environment first, then the data folder's file. A malformed setting is logged and ignored.
  static PlayFabSettings Load();

  // Letters and digits only, at most 32: the id becomes part of a host name.
  static bool IsValidTitleId(std::string_view titleId);
  bool Configured() const { return IsValidTitleId(TitleId); }
  // The address of one client call, e.g. Url("LoginWithCustomID").
  std::string Url(std::string_view call) const;
};

}  // namespace OVFramework::Framework::PlayFabSDK
