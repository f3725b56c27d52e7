/*
 * Chooses which ad provider shows an interstitial, video or banner, and when one may be shown.
 * Providers are first registered, then sorted into one list per format by
 * InitializeInstanceProviders; the show methods walk those lists in priority order and use the
 * first provider that is ready, asking those before it to cache. Interstitials and videos share
 * lastFullScreenShownTime, so either kind delays the next interstitial. Callbacks given to
 * providers may outlive this object, so they check a weak pointer to life before touching it.
 */
#include "game/services/Ads/Ads.h"

#include <algorithm>
#include <exception>

#include "engine/base/Log.h"
#include "engine/scene/Time.h"
#include "game/services/Ads/AdsAnalytics.h"
#include "game/services/Ads/AdsData.h"
#include "game/services/Ads/ProviderRegistry.h"
#include "game/services/RemoteConfig.h"
#include "game/services/ServicePlatform.h"

namespace OVFramework::Services::Ads {

namespace {

// A lower number sorts earlier. In a list of two, the second id gives 1 and an unlisted id gives
// 2, placing it after both.
int Priority(const std::vector<std::string>& list, const std::string& id) {
  auto it = std::find(list.begin(), list.end(), id);
  return it == list.end() ? static_cast<int>(list.size()) : static_cast<int>(it - list.begin());
}

bool Listed(const std::vector<std::string>& list, const std::string& id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}

template <class F>
void SortByPriority(std::vector<std::shared_ptr<F>>& list, const std::vector<std::string>& order) {
  if (list.size() < 2) return;
  // A stable sort keeps providers of equal priority in the order in which they joined.
  std::stable_sort(list.begin(), list.end(), [&](const auto& a, const auto& b) {
    // The id is read by casting across from the format interface to IProvider, as one object
    // implements both.
    auto pa = std::dynamic_pointer_cast<IProvider>(a);
    auto pb = std::dynamic_pointer_cast<IProvider>(b);
    return Priority(order, pa ? pa->Id() : "") < Priority(order, pb ? pb->Id() : "");
  });
}

std::string IdOf(const std::shared_ptr<IInterstitial>& format) {
  auto provider = std::dynamic_pointer_cast<IProvider>(format);
  return provider ? provider->Id() : std::string();
}

}  // namespace

float Ads::Now() { return engine::Time::RealtimeSinceStartup(); }

// Fetched again for each decision instead of being stored, with the AdsData settings passed along
// as the second argument.
AdsConfig Ads::Config() { return RemoteConfig::Get<AdsConfig>(AdsData::RemoteKey, AdsData::Config()); }

void Ads::SetDelegate(PayingUserDelegate payingUser, FirstSessionDelegate firstSession,
                      CurrentLevelNumberDelegate currentLevelNumber) {
  payingUserDelegate = std::move(payingUser);
  firstSessionDelegate = std::move(firstSession);
  currentLevelNumberDelegate = std::move(currentLevelNumber);
}

void Ads::Initialize(PayingUserDelegate payingUser, FirstSessionDelegate firstSession,
                     CurrentLevelNumberDelegate currentLevelNumber) {
  // The delegates go in before the providers are set up, because that step asks PayingUser().
  SetDelegate(std::move(payingUser), std::move(firstSession), std::move(currentLevelNumber));
  // With autoInitProviders off, InitializeInstanceProviders has to be called separately, or the
  // format lists stay empty.
  if (Config().autoInitProviders) InitializeInstanceProviders();
}

void Ads::RegisterProvider(std::shared_ptr<IProvider> provider) {
  // Registering only stores the provider; it serves no format until InitializeInstanceProviders
  // puts it into the lists. While ads are disabled it is dropped.
  if (!provider || !Config().enable) return;
  std::string id = provider->Id();
  // Ids are unique here: the first provider with an id stays and a later one is ignored.
  for (auto& p : providers)
    if (p->Id() == id) return;
  providers.push_back(std::move(provider));
}

void Ads::InitializeInstanceProviders() {
  AdsConfig config = Config();
  for (const std::string& name : config.regProviders) {
    // The try block sits inside the loop, so a name that is unknown or whose factory throws is
    // logged and the remaining names are still handled.
    try {
      const ProviderRegistry::Factory* factory = ProviderRegistry::Find(name);
      if (!factory) throw std::runtime_error("no provider type of that name");
      RegisterProvider((*factory)());
    } catch (const std::exception& e) {
      engine::Log::Error("Fail to initial ads provider:{} with message:{}", name, e.what());
    }
  }
  engine::Log::Info("InitializeInstanceProviders");
  if (!config.enable) return;
  bool paying = PayingUser();
  const ProviderPriorities& order = config.providers;
  // Walks a copy, since Initialize receives this object and could register another provider; one
  // added that way waits for the next call.
  for (auto& provider : std::vector(providers)) {
    bool initialized = false;
    bool used = false;
    std::string id = provider->Id();
    // Adds the provider to one format list if it implements that format and the settings allow it.
    // Finding it already there marks it as initialized by an earlier call, so repeating this
    // method neither duplicates entries nor initializes it twice. An entry is not removed when its
    // format is no longer enabled.
    auto join = [&](auto& list, auto format, bool enabled) {
      if (!format) return;
      if (std::find(list.begin(), list.end(), format) != list.end()) initialized = true;
      if (enabled) {
        if (std::find(list.begin(), list.end(), format) == list.end()) list.push_back(format);
        used = true;
      }
    };
    // Videos have no paying-user condition, unlike the three formats below.
    join(videos, std::dynamic_pointer_cast<IVideo>(provider), Listed(order.videos, id));
    join(interstitials, std::dynamic_pointer_cast<IInterstitial>(provider),
         Listed(order.interstitials, id) && !(paying && !config.intersitialsShowForPayingUser));
    join(banners, std::dynamic_pointer_cast<IBanner>(provider),
         Listed(order.banners, id) && !(paying && !config.bannersShowForPayingUser));
    join(rectangleBanners, std::dynamic_pointer_cast<IRectangleBanner>(provider),
         Listed(order.rectangleBanners, id) && !(paying && !config.bannersShowForPayingUser));
    // Runs once after all four joins, so a provider serving both videos and banners is initialized
    // a single time.
    if (used && !initialized) provider->Initialize(*this);
  }
  SortByPriority(videos, order.videos);
  SortByPriority(interstitials, order.interstitials);
  SortByPriority(banners, order.banners);
  SortByPriority(rectangleBanners, order.rectangleBanners);
}

bool Ads::TimeCanShowInterstitial() const { return nextInterstitialShowTime <= Now(); }
// Replaces any earlier deadline instead of extending it: a skip of 60 followed at once by one of
// 10 leaves 10.
void Ads::SkipInterstitial(float seconds) { nextInterstitialShowTime = Now() + seconds; }
bool Ads::CanShowRectBetweenScreenChange() const { return Now() > lastFullScreenShownTime + 30; }

bool Ads::CanShowInterstitial() {
  AdsConfig config = Config();
  float now = Now();
  if (!config.enable || !config.intersitialsEnable) return false;
  if (nextInterstitialShowTime > now) {
    engine::Log::Info("skiping");
    return false;
  }
  // A level equal to intersitialStartLevel is already allowed.
  if (CurrentLevelNumber() < config.intersitialStartLevel) return false;
  if (FirstSession() && !config.intersitialsAllowFirstSession) return false;
  if (PayingUser()) {
    if (!config.intersitialsShowForPayingUser) {
      engine::Log::Info("6.1");
      return false;
    }
    // There is no exception here for the first ad: with a last time of 0 and an interval of 60, a
    // paying user is refused at 20 seconds, while other users pass through the check below.
    if (now - lastFullScreenShownTime >= static_cast<float>(config.interstitialsMinIntervalSec)) return true;
    engine::Log::Info("6.2");
    return false;
  }
  // Zero or less means that no full-screen ad has been shown yet, so the first one need not wait.
  if (lastFullScreenShownTime <= 0) return true;
  // With the last ad at 100 and an interval of 60, the next is allowed from 160 on.
  return now - lastFullScreenShownTime >= static_cast<float>(config.interstitialsMinIntervalSec);
}

// Returns true once a provider has been asked to show. On false, closeCallback is not called, so
// the caller has to carry on by itself.
bool Ads::TryShowInterstitial(IntersitialLocation location, std::function<void()> closeCallback) {
  std::string placement(ToString(location));
  AdsAnalytics::LogAdEvent(AdsAnalytics::InterstitialEvent::TryShow, "any", placement);
  if (!CanShowInterstitial()) {
    engine::Log::Info("Can't show intersitital");
    return false;
  }
  auto list = interstitials;  // a provider may change the lists from a callback
  bool anyReady = std::any_of(list.begin(), list.end(), [](auto& p) { return p->IsReady(); });
  if (!anyReady) {
    // Nothing can be shown now, so every provider is asked to load for a later attempt.
    for (auto& p : list) p->Cache();
    AdsAnalytics::LogAdEvent(AdsAnalytics::InterstitialEvent::NoFill, "any", "");
    return false;
  }
  std::weak_ptr<int> alive = life;
  std::string shownBy;
  bool shown = false;
  for (auto& p : list) {
    // Readiness is asked again, as it may have changed since the check above.
    if (!p->IsReady()) {
      p->Cache();
      continue;
    }
    p->Show(
        placement,
        [this, alive] {
          if (!alive.expired()) OnVideoStart();
        },
        [this, alive, closeCallback] {
          // The caller's callback runs even if this object is gone. It comes before the life check
          // because it might itself destroy the object.
          if (closeCallback) closeCallback();
          if (!alive.expired()) OnVideoClosed();
        });
    shownBy = IdOf(p);
    shown = true;
    // Stamped when the ad is requested, not when it closes, so its running time counts towards the
    // interval.
    lastFullScreenShownTime = Now();
    break;
  }
  AdsAnalytics::LogAdEvent(AdsAnalytics::InterstitialEvent::Show, shownBy, placement);
  return shown;
}

// Checks settings and that a provider exists, not that a video is loaded. Neither the interstitial
// interval nor paying status matters here.
bool Ads::CanShowVideo() {
  AdsConfig config = Config();
  if (!config.enable || !config.videosEnable) return false;
  if (!config.videosAllowFirstSession && FirstSession()) return false;
  return !videos.empty();
}

bool Ads::HasAvailableVideos() {
  if (!CanShowVideo()) return false;
  for (auto& p : std::vector(videos)) {
    if (p->IsReady()) return true;
    // Asking about availability also starts loading: each provider passed over is told to cache,
    // up to the first ready one.
    p->Cache();
  }
  return false;
}

bool Ads::CanShowIncentivizedVideo() { return ServicePlatform::IsEditor() || HasAvailableVideos(); }

// Unlike the interstitial's callback, completed is also called when nothing can be shown, with
// false. In the editor it gets true at once without any provider.
void Ads::ShowIncentivizedVideo(VideoLocation location, std::function<void(bool)> completed) {
  if (ServicePlatform::IsEditor()) {
    if (completed) completed(true);
    return;
  }
  std::weak_ptr<int> alive = life;
  // Passes the result on first, then checks life, since completed might destroy this object.
  auto wrapper = [this, alive, completed](bool result) {
    if (completed) completed(result);
    if (!alive.expired()) OnVideoClosed();
  };
  std::string placement(ToString(location));
  auto list = videos;
  bool anyReady =
      CanShowVideo() && std::any_of(list.begin(), list.end(), [](auto& p) { return p->IsReady(); });
  if (!anyReady) {
    wrapper(false);
    return;
  }
  bool asked = false;
  for (auto& p : list) {
    if (!p->IsReady()) {
      p->Cache();
      continue;
    }
    p->Show(placement, wrapper);
    lastFullScreenShownTime = Now();
    asked = true;
    break;
  }
  // Covers providers that stopped being ready between the check and the loop, so the caller still
  // gets an answer.
  if (!asked) {
    wrapper(false);
    return;
  }
  OnVideoStart();
}

bool Ads::CanShowBanner() {
  AdsConfig config = Config();
  if (!config.enable) {
    engine::Log::Info("Banner Step 1");
    return false;
  }
  if (!config.bannersEnable) {
    engine::Log::Info("Banner Step 2");
    return false;
  }
  if (PayingUser() && !config.bannersShowForPayingUser) {
    engine::Log::Info("Banner Step 3");
    return false;
  }
  return true;
}

namespace {
// Shows at most one banner. If none is ready, each provider has been told to cache and nothing
// appears until a later call.
template <class F>
void ShowFirstReady(const std::vector<std::shared_ptr<F>>& list, BannerPosition position) {
  for (auto& p : std::vector(list)) {
    if (p->IsReady()) {
      p->Show(position);
      return;
    }
    p->Cache();
  }
}
template <class F>
bool AnyReady(const std::vector<std::shared_ptr<F>>& list) {
  return std::any_of(list.begin(), list.end(), [](auto& p) { return p->IsReady(); });
}
}  // namespace

// Unlike HasAvailableVideos, this only asks and does not start any loading.
bool Ads::BannerReady() { return CanShowBanner() && !banners.empty() && AnyReady(banners); }
bool Ads::RectangleBannerReady() {
  return CanShowBanner() && !rectangleBanners.empty() && AnyReady(rectangleBanners);
}

void Ads::TryShowBanner(BannerPosition position) {
  if (!CanShowBanner()) {
    engine::Log::Info("Can't show banner");
    return;
  }
  ShowFirstReady(banners, position);
}

void Ads::TryShowRectangleBanner(BannerPosition position) {
  if (!CanShowBanner()) {
    engine::Log::Info("Can't show banner");
    return;
  }
  ShowFirstReady(rectangleBanners, position);
}

void Ads::HideBanner() {
  // No record is kept of which provider is showing, so all of them are told to hide.
  for (auto& p : std::vector(banners)) p->Hide();
}
void Ads::HideRectangleBanner() {
  for (auto& p : std::vector(rectangleBanners)) p->Hide();
}

void Ads::Update() {
  // By index, not over a copy (it runs every frame); a provider added meanwhile is updated too.
  for (size_t i = 0; i < providers.size(); ++i)
    if (auto p = providers[i]) p->Update();
}

void Ads::OnApplicationPause(bool paused) {
  // Goes to every registered provider, including those that joined no format list.
  for (auto& p : std::vector(providers))
    if (p) p->OnApplicationPause(paused);
}

}  // namespace OVFramework::Services::Ads
