/*
 * Turns an ad event into one analytics call. A LogAdEvent overload maps its enum value to a short
 * code and the provider's name to a provider code, then passes both to LogEvent with a fixed
 * format name. LogEvent builds the parameters and logs them. Nothing is kept between calls.
 */
#include "game/services/Ads/AdsAnalytics.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "game/services/Analystics/OVA.h"

namespace OVFramework::Services::Ads {

namespace {

// Compares as signed before the cast to size_t, so a negative value is refused instead of wrapping
// to a huge index. With five codes, 4 gives the last one, while 5 and -1 give "u".
template <std::size_t N>
std::string_view Code(const std::array<std::string_view, N>& codes, int value) {
  return value >= 0 && value < static_cast<int>(N) ? codes[static_cast<std::size_t>(value)] : "u";
}

// Indexed by the enum's numeric value, so the order must follow InterstitialEvent; a member
// inserted in the middle without its code here shifts every later event.
constexpr std::array<std::string_view, 10> kInterstitial{"req",   "view",  "fail",    "click", "close",
                                                         "cache", "nview", "tryshow", "show",  "nofill"};
// Same order rule with VideoEvent. Index 8, Skipped, gives "u", the same text as an out-of-range
// value.
constexpr std::array<std::string_view, 10> kVideo{"req",   "cache", "fail",  "start", "cview",
                                                  "nview", "click", "close", "u",     "tryshow"};
constexpr std::array<std::string_view, 5> kBanner{"req", "cview", "fail", "click", "cache"};

// Names must be written in lower case, because only the incoming name is lowered before the
// comparison: "AdMob" becomes "admob" and gives "am".
constexpr std::array<std::pair<std::string_view, std::string_view>, 16> kProviders{{
    {"admob", "am"},
    {"chartboost", "cb"},
    {"leadbolt", "lb"},
    {"applovin", "al"},
    {"startapp", "sa"},
    {"facebook", "fb"},
    {"flurry", "fl"},
    {"iads", "ia"},
    {"inmobi", "im"},
    {"mopub", "mp"},
    {"vungle", "vu"},
    {"toppromo", "tp"},
    {"xp", "xp"},
    {"heyzap", "hz"},
    {"adcolony", "ac"},
    {"engineads", "un"},
}};

}  // namespace

std::string_view AdsAnalytics::EventCode(InterstitialEvent e) {
  return Code(kInterstitial, static_cast<int>(e));
}
std::string_view AdsAnalytics::EventCode(VideoEvent e) { return Code(kVideo, static_cast<int>(e)); }
std::string_view AdsAnalytics::EventCode(BannerEvent e) { return Code(kBanner, static_cast<int>(e)); }

std::string_view AdsAnalytics::ProviderCode(std::string_view provider) {
  std::string lower(provider);
  // The unsigned char parameter matters: std::tolower is undefined for a negative char other than
  // EOF.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // The codes are literals, so the returned view outlives the local string.
  for (auto& [name, code] : kProviders)
    if (name == lower) return code;
  return "any";
}

void AdsAnalytics::LogAdEvent(InterstitialEvent adEvent, std::string_view provider,
                              std::string_view placement) {
  LogEvent(EventCode(adEvent), "interstitial", ProviderCode(provider), placement);
}
void AdsAnalytics::LogAdEvent(VideoEvent adEvent, std::string_view provider, std::string_view placement) {
  LogEvent(EventCode(adEvent), "rewardedVideo", ProviderCode(provider), placement);
}
void AdsAnalytics::LogAdEvent(BannerEvent adEvent, std::string_view provider, std::string_view placement) {
  LogEvent(EventCode(adEvent), "banner", ProviderCode(provider), placement);
}

// Uses its texts as given, so a direct caller must pass codes already mapped. VideoEvent::View
// from "AdMob" at "Shop" arrives as "cview" and is logged as "ads_cview" with provider "am", type
// "rewardedVideo" and placement "Shop".
void AdsAnalytics::LogEvent(std::string_view eventId, std::string_view type, std::string_view provider,
                            std::string_view placement) {
  Analystics::AnalyticsParams parameters{{"provider", std::string(provider)}, {"type", std::string(type)}};
  if (!placement.empty()) parameters.emplace_back("placement", std::string(placement));
  Analystics::OVA::Log("ads_" + std::string(eventId), parameters, false);
}

}  // namespace OVFramework::Services::Ads
