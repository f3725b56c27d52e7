#pragma once
// The ad rules, read through the remote configuration under "OVAds".
#include <map>
#include <string>
#include <vector>

namespace OVFramework::Services::Ads {

// Per-format provider ids; a provider's priority is its index (lower first).
struct ProviderPriorities {
  std::vector<std::string> banners;
  std::vector<std::string> rectangleBanners;
  std::vector<std::string> videos;
  std::vector<std::string> interstitials;

  template <class V>
  void Fields(V& v) {
    v("banners", banners);
    v("rectangleBanners", rectangleBanners);
    v("videos", videos);
    v("interstitials", interstitials);
  }
};

struct AdsConfig {
  bool enable = true;
  bool autoInitProviders = true;
  std::vector<std::string> regProviders;  // full type names of the providers to create; see ProviderRegistry
  bool bannersEnable = true;
  bool bannersAllowFirstSession = true;  // no rule consults it
  bool bannersShowForPayingUser = true;
  bool intersitialsEnable = true;
  int intersitialStartLevel = 7;
  bool intersitialsAllowFirstSession = true;
  bool intersitialsShowForPayingUser = false;
  int interstitialsMinIntervalSec = 30;
  bool videosEnable = true;
  bool videosAllowFirstSession = true;
  ProviderPriorities providers;
  // Per-provider settings: part of the record, neither loaded nor read by this program.
  std::map<std::string, std::map<std::string, std::string>> providersSetup;

  template <class V>
  void Fields(V& v) {
    v("enable", enable);
    v("autoInitProviders", autoInitProviders);
    v("regProviders", regProviders);
    v("bannersEnable", bannersEnable);
    v("bannersAllowFirstSession", bannersAllowFirstSession);
    v("bannersShowForPayingUser", bannersShowForPayingUser);
    v("intersitialsEnable", intersitialsEnable);
    v("intersitialStartLevel", intersitialStartLevel);
    v("intersitialsAllowFirstSession", intersitialsAllowFirstSession);
    v("intersitialsShowForPayingUser", intersitialsShowForPayingUser);
    v("interstitialsMinIntervalSec", interstitialsMinIntervalSec);
    v("videosEnable", videosEnable);
    v("videosAllowFirstSession", videosAllowFirstSession);
    v("providers", providers);
  }
};

// An ad placement record; the rules do not consult it.
class Placement {
 public:
  const std::string& Name() const { return name; }
  const std::string& Id() const { return id; }
  std::string name;
  std::string id;
  template <class V>
  void Fields(V& v) {
    v("name", name);
    v("id", id);
  }
};

}  // namespace OVFramework::Services::Ads
