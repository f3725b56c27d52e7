#pragma once
// Ad events as analytics events: "ads_" plus a short code, with the provider's two-letter code, the
// format's type name and the placement (left out when empty).
#include <string>
#include <string_view>

namespace OVFramework::Services::Ads {

class AdsAnalytics {
 public:
  enum class InterstitialEvent { Request, View, Fail, Click, Close, Cache, NotView, TryShow, Show, NoFill };
  enum class VideoEvent { Request, Cache, Fail, Start, View, NotView, Click, Close, Skipped, TryShow };
  enum class BannerEvent { Request, View, Fail, Click, Cache };

  static void LogAdEvent(InterstitialEvent adEvent, std::string_view provider, std::string_view placement);
  static void LogAdEvent(VideoEvent adEvent, std::string_view provider, std::string_view placement);
  static void LogAdEvent(BannerEvent adEvent, std::string_view provider, std::string_view placement);
  static void LogEvent(std::string_view eventId, std::string_view type, std::string_view provider,
                       std::string_view placement);

  // "u" for a value outside the enumeration.
  static std::string_view EventCode(InterstitialEvent adEvent);
  static std::string_view EventCode(VideoEvent adEvent);
  static std::string_view EventCode(BannerEvent adEvent);
  // Looked up in lower case; "any" for the empty text and every unlisted name.
  static std::string_view ProviderCode(std::string_view provider);
};

}  // namespace OVFramework::Services::Ads
