#pragma once
// The ad-mediation SDK as the game uses it: start-up with an application key and ad units, rewarded
// videos that the SDK loads by itself, interstitials and a banner loaded on request, and their events.
// Every event is raised on the main thread.
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Event.h"

namespace engine {

enum class MediationAdUnit { RewardedVideo, Interstitial, Banner };
enum class MediationBannerSize { Banner, Rectangle };
enum class MediationBannerPosition { Top, Bottom };

struct MediationError {
  int code = 0;
  std::string description;
};

class IMediationSdk {
 public:
  virtual ~IMediationSdk() = default;

  virtual void Init(std::string_view appKey, const std::vector<MediationAdUnit>& adUnits) = 0;
  virtual void SetAdaptersDebug(bool enabled) = 0;
  virtual void ValidateIntegration() = 0;
  virtual void SetUserId(std::string_view userId) = 0;
  virtual void ShouldTrackNetworkState(bool track) = 0;
  virtual void OnApplicationPause(bool paused) = 0;

  virtual bool IsRewardedVideoAvailable() = 0;
  virtual void ShowRewardedVideo() = 0;

  virtual void LoadInterstitial() = 0;
  virtual bool IsInterstitialReady() = 0;
  virtual void ShowInterstitial() = 0;

  // A loaded banner is shown at once; callers that want it hidden hide it.
  virtual void LoadBanner(MediationBannerSize size, MediationBannerPosition position) = 0;
  virtual void DisplayBanner() = 0;
  virtual void HideBanner() = 0;
  virtual void DestroyBanner() = 0;

  // Rewarded video. A real network may report the reward after the close.
  Event<> RewardedVideoClosed;
  Event<> RewardedVideoRewarded;
  Event<bool> RewardedVideoAvailabilityChanged;
  Event<MediationError> RewardedVideoShowFailed;
  Event<> RewardedVideoClicked;
  // Interstitial.
  Event<> InterstitialClosed;
  Event<> InterstitialClicked;
  Event<MediationError> InterstitialLoadFailed;
  Event<> InterstitialReady;
  Event<> InterstitialOpened;
  Event<MediationError> InterstitialShowFailed;
  // Banner.
  Event<> BannerClicked;
  Event<> BannerLoaded;
  Event<MediationError> BannerLoadFailed;
};

}  // namespace engine
