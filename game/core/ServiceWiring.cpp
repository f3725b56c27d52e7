/*
 * Small adapters through which the model, the rater and cross-promotion reach the application's
 * ads, analytics, network state, texts and backend client. WireServices hands out pointers to
 * three file-level objects, two lambdas and a shared title data source; UnwireServices takes all
 * six back. The adapters that need App keep no pointer to its pieces but ask for them at each
 * call, so a piece that is absent or replaced later is handled at the time of use.
 */
#include "game/core/ServiceWiring.h"

#include <memory>
#include <string>

#include "engine/l10n/Localization.h"
#include "game/core/App.h"
#include "game/model/ModelServices.h"
#include "game/model/PlayFabManager.h"
#include "game/services/Ads/Ads.h"
#include "game/services/Analystics/OVA.h"
#include "game/services/Promotion/Crosspromotion.h"
#include "game/services/Promotion/ITitleDataSource.h"
#include "game/services/Rater/AppRater.h"
#include "game/services/ServicePlatform.h"

namespace OVFramework::Framework {
namespace {

// Cross-promotion reads its manifest through the backend client of the run.
class PlayFabTitleData : public Services::Promotion::ITitleDataSource {
 public:
  bool Authenticated() const override {
    auto* playfab = App::PlayFab();
    return playfab && playfab->Authenticated();
  }
  void ClientGetTitleData(const std::vector<std::string>& keys, Callback callback) override {
    auto* playfab = App::PlayFab();
    // Without a client the callback still runs, inside this very call, so callers must be ready
    // for an answer before the function returns.
    if (!playfab) {
      callback(false, "NotLoggedIn", {});
      return;
    }
    playfab->ClientGetTitleData(keys, [callback](bool ok, const std::string& error, const auto& result) {
      // A null result becomes an empty map, so the callback can read its map on failure too.
      callback(ok, error, result ? *result : std::map<std::string, std::string>{});
    });
  }
};

// The model's analytics events go to every logger of the run.
class OvaAnalytics : public IAnalyticsLog {
 public:
  void Log(std::string_view eventName, const AnalyticsParams& parameters, bool flag) override {
    Services::Analystics::AnalyticsParams converted;
    for (const auto& [key, value] : parameters) {
      // Text is tried first; a parameter that isn't text is read as a long long and passed on as
      // an int. The order of the parameters is kept.
      if (const auto* text = std::get_if<std::string>(&value))
        converted.emplace_back(key, *text);
      else
        converted.emplace_back(key, static_cast<int>(std::get<long long>(value)));
    }
    Services::Analystics::OVA::Log(eventName, converted, flag);
  }
};

// Rewarded videos as the run's ad manager has them; none without it.
class AppRewardedVideos : public IRewardedVideoAds {
 public:
  bool CanShowIncentivizedVideo() override {
    // Registration is tested before the ad manager is fetched; with either one absent the answer
    // is false.
    auto* ads = App::IsVaild() ? App::Ads() : nullptr;
    return ads && ads->CanShowIncentivizedVideo();
  }
};

// The device's network as the services see it; a desktop has no carrier network.
class PlatformNetwork : public INetworkReachability {
 public:
  NetworkReachability InternetReachability() override {
    return Services::ServicePlatform::InternetReachable() ? NetworkReachability::ReachableViaLocalAreaNetwork
                                                          : NetworkReachability::NotReachable;
  }
};

// The model is given the plain addresses of these objects, so they live at file level and outlast
// every wiring and unwiring.
OvaAnalytics analytics;
AppRewardedVideos rewardedVideos;
PlatformNetwork network;

}  // namespace

void WireServices(App&) {
  ModelServices::SetAnalytics(&analytics);
  ModelServices::SetAds(&rewardedVideos);
  ModelServices::SetNetwork(&network);
  Services::ServicePlatform::SetLocalizer([](std::string_view key) {
    const engine::Localization* texts = App::Texts();
    // Before the texts exist a key comes back as itself, so a label shows its key instead of
    // staying blank.
    return texts ? texts->Get(key) : std::string(key);
  });
  Rater::AppRater::SetFeedbackOpener([] { App::OpenFeedBack(); });
  Services::Promotion::Crosspromotion::SetTitleDataSource(std::make_shared<PlayFabTitleData>());
}

void UnwireServices() {
  ModelServices::SetAnalytics(nullptr);
  ModelServices::SetAds(nullptr);
  ModelServices::SetNetwork(nullptr);
  Services::ServicePlatform::SetLocalizer({});
  Rater::AppRater::SetFeedbackOpener({});
  Services::Promotion::Crosspromotion::SetTitleDataSource({});
}

}  // namespace OVFramework::Framework
