/*
 * Plays an ad network in memory: requests are recorded as text and change state flags, and their
 * results are raised later as events through the scheduler. Rewarded videos load by themselves
 * from Init onward, while interstitials and banners load on request and do not check for Init. A
 * load takes its result from the scripted queue first and from a seeded random draw otherwise. A
 * show follows its scripted outcome, or else what the presenter reports.
 */
#include "engine/sdk/FakeMediationSdk.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {

const char* UnitName(MediationAdUnit unit) {
  switch (unit) {
    case MediationAdUnit::RewardedVideo:
      return "RewardedVideo";
    case MediationAdUnit::Interstitial:
      return "Interstitial";
    case MediationAdUnit::Banner:
      return "Banner";
  }
  return "?";
}

const MediationError kNoFill{509, "No Fill"};
const MediationError kOffline{520, "No internet connection"};
const MediationError kNothingToShow{509, "No ads to show"};

}  // namespace

// The seed is read here once, so changing it later through Settings() has no effect on the draws.
// A null presenter is replaced, which keeps Presenter() valid to dereference.
FakeMediationSdk::FakeMediationSdk(MediationSettings settings, std::shared_ptr<IAdPresenter> presenter)
    : settings(settings),
      presenter(presenter ? std::move(presenter) : std::make_shared<HeadlessAdPresenter>()),
      random(settings.seed) {}

// Matches by prefix, so "Show" counts both ShowRewardedVideo and ShowInterstitial, and an empty
// prefix counts the whole list.
int FakeMediationSdk::CallCount(std::string_view prefix) const {
  return static_cast<int>(
      std::count_if(calls.begin(), calls.end(), [&](const std::string& c) { return c.starts_with(prefix); }));
}

// Appends to what is still queued. The unit's numeric value is the array index, so it must stay
// within 0..2.
void FakeMediationSdk::ScriptLoads(MediationAdUnit unit, std::vector<bool> fills) {
  for (bool f : fills) scriptedLoads[static_cast<int>(unit)].push_back(f);
}

void FakeMediationSdk::ScriptShows(MediationAdUnit unit, std::vector<ScriptedShow> outcomes) {
  for (auto o : outcomes) scriptedShows[static_cast<int>(unit)].push_back(o);
}

void FakeMediationSdk::SetOnline(bool value) {
  online = value;
  // Only videos resume by themselves. The flags keep a second load from starting beside a running
  // one or over a ready video.
  if (online && initialized && videoUnit && !videoAvailable && !videoLoading) LoadVideo();
}

bool FakeMediationSdk::NextFill(MediationAdUnit unit) {
  auto& script = scriptedLoads[static_cast<int>(unit)];
  if (!script.empty()) {
    bool fill = script.front();
    script.pop_front();
    return fill;
  }
  // Reached only with an empty script, so scripted loads use up no random draw. At a fill rate of
  // 0.25 about a quarter of the draws pass; at 0 none does.
  return std::uniform_real_distribution<float>(0.0f, 1.0f)(random) < settings.fillRate;
}

std::optional<ScriptedShow> FakeMediationSdk::NextShow(MediationAdUnit unit) {
  auto& script = scriptedShows[static_cast<int>(unit)];
  if (script.empty()) return std::nullopt;
  auto outcome = script.front();
  script.pop_front();
  return outcome;
}

void FakeMediationSdk::Init(std::string_view appKey, const std::vector<MediationAdUnit>& adUnits) {
  std::string call = "Init(" + std::string(appKey);
  for (auto unit : adUnits) call += std::string(",") + UnitName(unit);
  Record(call + ")");
  // A repeated Init is recorded, but its ad units are ignored.
  if (initialized) return;
  initialized = true;
  videoUnit = std::find(adUnits.begin(), adUnits.end(), MediationAdUnit::RewardedVideo) != adUnits.end();
  if (videoUnit) LoadVideo();
}

void FakeMediationSdk::SetAdaptersDebug(bool enabled) {
  Record(std::string("SetAdaptersDebug(") + (enabled ? "true" : "false") + ")");
}
void FakeMediationSdk::ValidateIntegration() { Record("ValidateIntegration"); }
void FakeMediationSdk::SetUserId(std::string_view userId) {
  Record("SetUserId(" + std::string(userId) + ")");
}
void FakeMediationSdk::ShouldTrackNetworkState(bool track) {
  Record(std::string("ShouldTrackNetworkState(") + (track ? "true" : "false") + ")");
}
void FakeMediationSdk::OnApplicationPause(bool paused) {
  Record(std::string("OnApplicationPause(") + (paused ? "true" : "false") + ")");
}

// The network loads videos by itself and keeps trying; availability is reported only when it changes.
void FakeMediationSdk::LoadVideo() {
  if (!online) return;  // SetOnline starts again
  videoLoading = true;
  scheduler.After(settings.loadSeconds, [this] {
    videoLoading = false;
    // The connection was lost during the load: no scripted fill is consumed, and SetOnline starts
    // over.
    if (!online) return;
    if (NextFill(MediationAdUnit::RewardedVideo)) {
      if (!videoAvailable) {
        videoAvailable = true;
        RewardedVideoAvailabilityChanged(true);
      }
    } else {
      // The one-second floor keeps a load time of 0 from retrying without pause. With 0.2 the next
      // result comes 1.2 seconds after a miss.
      scheduler.After(std::max(settings.loadSeconds, 1.0f), [this] {
        // SetOnline may have started a load during the wait.
        if (!videoAvailable && !videoLoading) LoadVideo();
      });
    }
  });
}

// Polled every frame by the game: not recorded.
bool FakeMediationSdk::IsRewardedVideoAvailable() { return videoAvailable; }

void FakeMediationSdk::ShowRewardedVideo() {
  Record("ShowRewardedVideo");
  if (!videoAvailable) {
    scheduler.After(0, [this] { RewardedVideoShowFailed(kNothingToShow); });
    return;
  }
  // The script advances only when a video was available; a show without one leaves it untouched.
  auto scripted = NextShow(MediationAdUnit::RewardedVideo);
  // A scripted failure keeps the video available, so the game can show it again without a load.
  if (scripted == ScriptedShow::Fail) {
    scheduler.After(0, [this] { RewardedVideoShowFailed({520, "Show failed"}); });
    return;
  }
  // Cleared at once, ahead of the event, so a second show before the close fails with nothing to
  // show.
  videoAvailable = false;
  scheduler.After(0, [this] { RewardedVideoAvailabilityChanged(false); });
  // The presenter is shared and can outlive this object; the weak pointer expires with it and
  // stops the callback from using a dead this.
  std::weak_ptr<int> alive = life;
  presenter->Present({"Rewarded video", settings.adSeconds, true}, [this, alive, scripted](bool watched) {
    if (alive.expired()) return;
    // The script wins over the presenter: CloseEarly gives no reward even if the ad was watched to
    // the end.
    ScriptedShow outcome = scripted.value_or(watched ? ScriptedShow::Complete : ScriptedShow::CloseEarly);
    if (outcome == ScriptedShow::Complete) RewardedVideoRewarded();
    RewardedVideoClosed();
    if (outcome == ScriptedShow::LateReward)
      scheduler.After(settings.lateRewardSeconds, [this] { RewardedVideoRewarded(); });
    LoadVideo();
  });
}

void FakeMediationSdk::LoadInterstitial() {
  Record("LoadInterstitial");
  // A request during a load or with an ad ready is recorded but raises no event of its own.
  if (interstitialLoading || interstitialReady) return;
  interstitialLoading = true;
  scheduler.After(settings.loadSeconds, [this] {
    interstitialLoading = false;
    // The connection counts at the end of the load, not at its start. Offline, the scripted fill
    // stays queued.
    if (!online) {
      InterstitialLoadFailed(kOffline);
    } else if (NextFill(MediationAdUnit::Interstitial)) {
      interstitialReady = true;
      InterstitialReady();
    } else {
      InterstitialLoadFailed(kNoFill);
    }
  });
}

bool FakeMediationSdk::IsInterstitialReady() { return interstitialReady; }

void FakeMediationSdk::ShowInterstitial() {
  Record("ShowInterstitial");
  if (!interstitialReady) {
    scheduler.After(0, [this] { InterstitialShowFailed(kNothingToShow); });
    return;
  }
  // Cleared before the script is read, so a scripted failure uses up the interstitial, unlike a
  // video.
  interstitialReady = false;
  auto scripted = NextShow(MediationAdUnit::Interstitial);
  if (scripted == ScriptedShow::Fail) {
    scheduler.After(0, [this] { InterstitialShowFailed({520, "Show failed"}); });
    return;
  }
  scheduler.After(0, [this] { InterstitialOpened(); });
  std::weak_ptr<int> alive = life;
  presenter->Present({"Interstitial", settings.adSeconds, false}, [this, alive](bool) {
    if (!alive.expired()) InterstitialClosed();
  });
}

void FakeMediationSdk::LoadBanner(MediationBannerSize size, MediationBannerPosition position) {
  Record(std::string("LoadBanner(") + (size == MediationBannerSize::Rectangle ? "Rectangle" : "Banner") +
         "," + (position == MediationBannerPosition::Top ? "Top" : "Bottom") + ")");
  bannerLoading = true;
  // Each load takes a new number. If load 1 is running and DestroyBanner or another LoadBanner
  // raises the count to 2, the timer of load 1 ends without an event.
  std::uint64_t mine = ++bannerGeneration;
  scheduler.After(settings.loadSeconds, [this, mine] {
    if (mine != bannerGeneration) return;  // destroyed meanwhile
    bannerLoading = false;
    if (online && NextFill(MediationAdUnit::Banner)) {
      bannerLoaded = true;
      // A banner appears as soon as it loads, even if HideBanner was called during the load.
      bannerVisible = true;
      BannerLoaded();
    } else {
      BannerLoadFailed(online ? kNoFill : kOffline);
    }
  });
}

void FakeMediationSdk::DisplayBanner() {
  Record("DisplayBanner");
  // Has no effect before a load has filled; the request is not remembered.
  if (bannerLoaded) bannerVisible = true;
}

void FakeMediationSdk::HideBanner() {
  Record("HideBanner");
  // The banner stays loaded, so DisplayBanner can bring it back without a new load.
  bannerVisible = false;
}

void FakeMediationSdk::DestroyBanner() {
  Record("DestroyBanner");
  ++bannerGeneration;
  bannerLoading = bannerLoaded = bannerVisible = false;
}

}  // namespace engine
