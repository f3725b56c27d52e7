/*
 * Turns the SDK's events into flags, timestamps and stored callbacks, which the show methods and
 * the polled Update then act on. Initialize subscribes the handlers and starts the first
 * interstitial and banner loads; after that Update keeps asking for both while the network is
 * reachable, and the cache methods themselves decide whether a load is due. A stored callback is
 * moved out of its member before it is called, so it runs once at most and may start another show.
 * Times come from Ads::Now(), with -1 meaning none.
 */
#include "game/services/Ads/MediationProvider.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "engine/sdk/Sdks.h"
#include "game/services/Ads/Ads.h"
#include "game/services/Ads/AdsAnalytics.h"
#include "game/services/ServicePlatform.h"

namespace OVFramework::Services::Ads {

using VideoEvent = AdsAnalytics::VideoEvent;
using InterstitialEvent = AdsAnalytics::InterstitialEvent;

MediationProvider::MediationProvider() : MediationProvider(engine::Sdks::Mediation()) {}
MediationProvider::MediationProvider(std::shared_ptr<engine::IMediationSdk> sdk) : sdk(std::move(sdk)) {}

void MediationProvider::Initialize(Ads& owner) {
  host = &owner;
  // A repeated call only replaces host; subscribing again would run the handlers twice per event.
  if (initialized) return;
  engine::Log::Info("Mediation provider: initialising the SDK");
  sdk->Init(appKey, {engine::MediationAdUnit::RewardedVideo, engine::MediationAdUnit::Interstitial,
                     engine::MediationAdUnit::Banner});
  sdk->SetAdaptersDebug(true);
  sdk->ValidateIntegration();
  sdk->SetUserId(engine::Device::UniqueId());
  sdk->ShouldTrackNetworkState(true);

  // The handlers capture this; subscriptions is declared last in the class, so it is destroyed
  // before the members they touch.
  subscriptions += sdk->RewardedVideoClosed.Subscribe([this] { OnVideoClosed(); });
  subscriptions += sdk->RewardedVideoRewarded.Subscribe([this] { OnVideoRewarded(); });
  subscriptions +=
      sdk->RewardedVideoAvailabilityChanged.Subscribe([this](bool a) { OnVideoAvailabilityChanged(a); });
  subscriptions +=
      sdk->RewardedVideoShowFailed.Subscribe([this](engine::MediationError e) { OnVideoShowFailed(e); });
  subscriptions += sdk->RewardedVideoClicked.Subscribe(
      [] { AdsAnalytics::LogAdEvent(VideoEvent::Click, ProviderId, ""); });

  subscriptions += sdk->InterstitialClosed.Subscribe([this] { OnInterstitialClosed(); });
  subscriptions += sdk->InterstitialClicked.Subscribe(
      [] { AdsAnalytics::LogAdEvent(InterstitialEvent::Click, ProviderId, ""); });
  // Clearing the loading flag permits another attempt, and the timestamp delays it.
  subscriptions += sdk->InterstitialLoadFailed.Subscribe([this](engine::MediationError e) {
    engine::Log::Info("Mediation interstitial load failed: {}", e.description);
    intersitialLoading = false;
    lastInterstitialFailed = Ads::Now();
  });
  subscriptions += sdk->InterstitialReady.Subscribe([this] {
    intersitialLoading = false;
    lastInterstitialFailed = -1;
    engine::Log::Info("Mediation interstitial ready");
  });
  subscriptions += sdk->InterstitialOpened.Subscribe([this] {
    if (auto opened = std::exchange(pendingOpened, {})) opened();
  });
  subscriptions += sdk->InterstitialShowFailed.Subscribe(
      [this](engine::MediationError e) { OnInterstitialShowFailed(e); });

  // Must follow the interstitial subscriptions: if the result of this load went unheard,
  // intersitialLoading would stay true and block later loads.
  InterstitialCache();

  subscriptions += sdk->BannerClicked.Subscribe([] {});
  subscriptions += sdk->BannerLoaded.Subscribe([this] {
    engine::Log::Info("Mediation banner loaded");
    // A fresh banner stays hidden until BannerShow is called; a request made while it was loading
    // is not remembered.
    sdk->HideBanner();
    isBannerLoaded = true;
    isBannerShowing = false;
    bannerLastFailed = -1;
    isBannerLoading = false;
  });
  subscriptions += sdk->BannerLoadFailed.Subscribe([this](engine::MediationError e) {
    engine::Log::Info("Mediation banner load failed: {}", e.description);
    bannerLastFailed = Ads::Now();
    isBannerLoaded = isBannerShowing = isBannerLoading = false;
  });

  // Follows the banner subscriptions because only their handlers reset isBannerLoading.
  BannerCache();
  initialized = true;
}

void MediationProvider::OnApplicationPause(bool pause) { sdk->OnApplicationPause(pause); }

// With a grace of 1 s, a video closed at 50 without a reward completes with false on the first
// update at 51 or later; a reward at 50.5 completes it with true first.
void MediationProvider::Update() {
  // The caller of a closed video is told once the grace for a late reward is over, online or not.
  if (pendingVideo && videoClosedAt >= 0 && Ads::Now() >= videoClosedAt + RewardGraceSeconds)
    CompleteVideo(false);
  if (!initialized || !ServicePlatform::InternetReachable()) return;
  InterstitialCache();
  BannerCache();
  // Polling backs up the availability event. It can only raise the flag; Show and the event lower
  // it.
  if (!rewardedVideoLoaded) rewardedVideoLoaded = sdk->IsRewardedVideoAvailable();
}

// Ends the wait for a video on every path. The callback is taken out first, so a Show made inside
// it can store a new one without losing it here; with nobody waiting, only the grace is cleared.
void MediationProvider::CompleteVideo(bool result) {
  videoClosedAt = -1;
  if (auto completed = std::exchange(pendingVideo, {})) completed(result);
}

void MediationProvider::Show(const std::string& /*placement*/, std::function<void(bool)> completed) {
  // A caller still waiting would otherwise never hear back.
  if (pendingVideo) CompleteVideo(false);
  // Stored before the SDK is asked to show, so an event raised during that call finds its caller.
  pendingVideo = std::move(completed);
  videoClosedAt = -1;
  if (rewardedVideoLoaded) {
    // Lowered before the show so that an availability event raised by it is not overwritten.
    rewardedVideoLoaded = false;
    sdk->ShowRewardedVideo();
    AdsAnalytics::LogAdEvent(VideoEvent::TryShow, ProviderId, "");
  } else {
    // With no video loaded the caller hears false before Show returns, and no TryShow event is
    // logged.
    CompleteVideo(false);
  }
}

void MediationProvider::OnVideoAvailabilityChanged(bool available) {
  engine::Log::Info("Mediation video availability: {}", available);
  rewardedVideoLoaded = available;
  if (available) AdsAnalytics::LogAdEvent(VideoEvent::Cache, ProviderId, "");
}

// Accepts a reward before or after the close event. The View event is logged even when nobody is
// waiting any more.
void MediationProvider::OnVideoRewarded() {
  engine::Log::Info("Mediation video rewarded");
  if (pendingVideo)
    CompleteVideo(true);
  else
    engine::Log::Info("Mediation video reward came after the caller was told");
  AdsAnalytics::LogAdEvent(VideoEvent::View, ProviderId, "");
}

// A failed show leaves no reward to wait for, so the caller gets false without the grace.
void MediationProvider::OnVideoShowFailed(const engine::MediationError& error) {
  engine::Log::Info("Mediation video show failed: {}", error.description);
  CompleteVideo(false);
  AdsAnalytics::LogAdEvent(VideoEvent::Fail, ProviderId, "");
}

void MediationProvider::OnVideoClosed() {
  engine::Log::Info("Mediation video closed");
  AdsAnalytics::LogAdEvent(VideoEvent::Close, ProviderId, "");
  // If the reward came first, pendingVideo is already empty and no grace starts.
  if (pendingVideo) videoClosedAt = Ads::Now();  // the reward may still come; Update decides
}

bool MediationProvider::InterstitialIsReady() { return sdk->IsInterstitialReady(); }

// Cheap to call on every update: it does nothing while offline, while an ad is ready or while a
// load is running.
void MediationProvider::InterstitialCache() {
  if (!ServicePlatform::InternetReachable() || sdk->IsInterstitialReady() || intersitialLoading) return;
  // After a failure at 100 the next load waits until 120; a successful load resets the timestamp
  // to -1.
  if (lastInterstitialFailed > 0 && Ads::Now() < lastInterstitialFailed + FailureHoldSeconds) return;
  // Set before the call, since a failure reported during it must be able to clear the flag again.
  intersitialLoading = true;
  sdk->LoadInterstitial();
}

// Asks the SDK without checking readiness and leaves the stored callbacks alone.
void MediationProvider::Show(const std::string& /*placement*/) {
  sdk->ShowInterstitial();
  AdsAnalytics::LogAdEvent(InterstitialEvent::TryShow, ProviderId, "");
}

void MediationProvider::Show(const std::string& placement, std::function<void()> opened,
                             std::function<void()> closed) {
  // Callbacks of an earlier show that never ended are released rather than dropped.
  if (auto previous = std::exchange(pendingClosed, {})) previous();
  // Both are in place before the show, as the opened event may arrive during it.
  pendingOpened = std::move(opened);
  pendingClosed = std::move(closed);
  Show(placement);
}

void MediationProvider::OnInterstitialClosed() {
  AdsAnalytics::LogAdEvent(InterstitialEvent::Close, ProviderId, "");
  InterstitialCache();
  // If the opened event never came, its callback must not fire for a later ad.
  pendingOpened = {};
  if (auto closed = std::exchange(pendingClosed, {})) closed();
}

// Ends the show as a close does, but logs no Close event.
void MediationProvider::OnInterstitialShowFailed(const engine::MediationError& error) {
  engine::Log::Info("Mediation interstitial show failed: {}", error.description);
  InterstitialCache();
  pendingOpened = {};
  if (auto closed = std::exchange(pendingClosed, {})) closed();
}

void MediationProvider::BannerCache() {
  // Any of the three flags means a banner exists or is on its way, so a reload would discard it.
  if (isBannerLoaded || isBannerShowing || isBannerLoading) return;
  if (bannerLastFailed > -1 && Ads::Now() < bannerLastFailed + FailureHoldSeconds) return;
  isBannerLoaded = false;
  isBannerLoading = true;
  // Removes the previous banner before its replacement is requested.
  sdk->DestroyBanner();
  sdk->LoadBanner(engine::MediationBannerSize::Rectangle, engine::MediationBannerPosition::Top);
  sdk->HideBanner();
}

// Displays only a banner that is already loaded. Otherwise it starts a load, subject to the
// failure hold, and the caller must ask again later.
void MediationProvider::BannerShow(BannerPosition position) {
  engine::Log::Info("Mediation banner show at {}", ToString(position));
  if (isBannerLoaded) {
    sdk->DisplayBanner();  // where it was loaded (top), whatever the position asked
    isBannerShowing = true;
  } else {
    BannerCache();
    isBannerShowing = false;
  }
}

// isBannerLoaded stays true, so the next BannerShow reuses the same banner without a load.
void MediationProvider::BannerHide() {
  if (!isBannerShowing) return;
  sdk->HideBanner();
  isBannerShowing = false;
}

}  // namespace OVFramework::Services::Ads
