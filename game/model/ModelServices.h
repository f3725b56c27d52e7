#pragma once
// The services the model calls: analytics events (OVA.Log), the ad manager's rewarded-video readiness
// (Ads.CanShowIncentivizedVideo) and the device's network reachability. The services register their
// implementations at start-up; until then events are dropped, no video is ready and the network counts
// as a local-area network.
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace OVFramework::Framework {

// A parameter of an analytics event: a text or a whole number.
using AnalyticsValue = std::variant<std::string, long long>;
using AnalyticsParams = std::map<std::string, AnalyticsValue>;

class IAnalyticsLog {
 public:
  virtual ~IAnalyticsLog() = default;
  virtual void Log(std::string_view eventName, const AnalyticsParams& parameters, bool flag) = 0;
};

class IRewardedVideoAds {
 public:
  virtual ~IRewardedVideoAds() = default;
  virtual bool CanShowIncentivizedVideo() = 0;
};

enum class NetworkReachability {
  NotReachable = 0,
  ReachableViaCarrierDataNetwork = 1,
  ReachableViaLocalAreaNetwork = 2
};

class INetworkReachability {
 public:
  virtual ~INetworkReachability() = default;
  virtual NetworkReachability InternetReachability() = 0;
};

class ModelServices {
 public:
  // Null restores the default.
  static void SetAnalytics(IAnalyticsLog* log);
  static void SetAds(IRewardedVideoAds* ads);
  static void SetNetwork(INetworkReachability* network);

  static void LogEvent(std::string_view eventName, const AnalyticsParams& parameters);
  static bool CanShowIncentivizedVideo();
  static NetworkReachability InternetReachability();
};

}  // namespace OVFramework::Framework
