#pragma once
// The ad-mediation SDK behind the ad manager: rewarded videos, interstitials and a rectangle banner.
// SDK events become readiness flags, completion callbacks and ad analytics events; a failed load holds
// that format's next load back for 20 s of real time.
//
// Two hangs of a plain adapter are closed here: a video closed before its reward event completes the
// caller with false after a short grace (a reward arriving within it still counts), and an interstitial
// that fails to show counts as closed.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/base/Event.h"
#include "engine/sdk/MediationSdk.h"
#include "game/services/Ads/IProvider.h"

namespace OVFramework::Services::Ads {

namespace detail {
// The formats share operation names with different meanings; these give each its own name.
class VideoSlots : public IVideo {
 public:
  void Cache() final { VideoCache(); }
  bool IsReady() final { return VideoIsReady(); }
  virtual void VideoCache() = 0;
  virtual bool VideoIsReady() = 0;
};
class InterstitialSlots : public IInterstitial {
 public:
  void Cache() final { InterstitialCache(); }
  bool IsReady() final { return InterstitialIsReady(); }
  virtual void InterstitialCache() = 0;
  virtual bool InterstitialIsReady() = 0;
};
class RectangleSlots : public IRectangleBanner {
 public:
  void Cache() final { BannerCache(); }
  bool IsReady() final { return BannerIsReady(); }
  void Show(BannerPosition position) final { BannerShow(position); }
  void Hide() final { BannerHide(); }
  virtual void BannerCache() = 0;
  virtual bool BannerIsReady() = 0;
  virtual void BannerShow(BannerPosition position) = 0;
  virtual void BannerHide() = 0;
};
}  // namespace detail

class MediationProvider : public IProvider,
                          public detail::VideoSlots,
                          public detail::InterstitialSlots,
                          public detail::RectangleSlots {
 public:
  static constexpr std::string_view TypeName = "OVFramework.Services.Ads.MediationProvider";
  static constexpr std::string_view ProviderId = "mediation";
  // The SDK's public application key (identifies the app to the network; not a secret).
  static constexpr std::string_view DefaultAppKey = "5c3e91fa";
  static constexpr float FailureHoldSeconds = 20;
  static constexpr float RewardGraceSeconds = 1;

  MediationProvider();
  explicit MediationProvider(std::shared_ptr<engine::IMediationSdk> sdk);

  std::string Id() const override { return std::string(ProviderId); }
  void Initialize(Ads& host) override;
  void OnApplicationPause(bool pause) override;
  void Update() override;

  // Rewarded video.
  void Show(const std::string& placement, std::function<void(bool)> completed) override;
  void VideoCache() override {}  // the SDK loads videos by itself
  bool VideoIsReady() override { return rewardedVideoLoaded; }
  // Interstitial.
  void Show(const std::string& placement) override;
  void Show(const std::string& placement, std::function<void()> opened,
            std::function<void()> closed) override;
  void InterstitialCache() override;
  bool InterstitialIsReady() override;
  // Rectangle banner.
  using detail::RectangleSlots::Show;  // the banner's Show(position) beside the placements' ones
  void BannerCache() override;
  bool BannerIsReady() override { return isBannerLoaded; }
  void BannerShow(BannerPosition position) override;
  void BannerHide() override;

  bool Initialized() const { return initialized; }
  bool IsBannerShowing() const { return isBannerShowing; }

 private:
  void OnVideoClosed();
  void OnVideoRewarded();
  void OnVideoAvailabilityChanged(bool available);
  void OnVideoShowFailed(const engine::MediationError& error);
  void OnInterstitialClosed();
  void OnInterstitialShowFailed(const engine::MediationError& error);
  void CompleteVideo(bool result);

  std::shared_ptr<engine::IMediationSdk> sdk;
  std::string appKey{DefaultAppKey};
  Ads* host = nullptr;  // kept, not used: the manager owns this provider
  bool initialized = false;

  std::function<void(bool)> pendingVideo;
  float videoClosedAt = -1;  // start of the grace for a reward that has not come yet; -1 = none
  bool rewardedVideoLoaded = false;

  bool intersitialLoading = false;
  float lastInterstitialFailed = -1;
  std::function<void()> pendingOpened;
  std::function<void()> pendingClosed;

  bool isBannerLoaded = false;
  bool isBannerShowing = false;
  bool isBannerLoading = false;
  float bannerLastFailed = -1;

  engine::SubscriptionSet subscriptions;
};

}  // namespace OVFramework::Services::Ads
