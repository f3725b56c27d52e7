#pragma once
// The ad manager: keeps the providers, sorts them per format by the configured priorities and decides
// whether an interstitial, a rewarded video or a banner may show now. "Now" is real time since start-up
// (it runs while the game's time scale is 0). A component on the application object, which calls
// Initialize once at start-up.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/scene/Behaviour.h"
#include "game/services/Ads/AdsConfig.h"
#include "game/services/Ads/AdsTypes.h"
#include "game/services/Ads/IProvider.h"

namespace OVFramework::Services::Ads {

class Ads : public engine::Behaviour {
 public:
  using PayingUserDelegate = std::function<bool()>;
  using FirstSessionDelegate = std::function<bool()>;
  using CurrentLevelNumberDelegate = std::function<int()>;

  // Stores the rule callbacks (asked at every check) and, with autoInitProviders, sets the providers up.
  void Initialize(PayingUserDelegate payingUser, FirstSessionDelegate firstSession,
                  CurrentLevelNumberDelegate currentLevelNumber);
  void SetDelegate(PayingUserDelegate payingUser, FirstSessionDelegate firstSession,
                   CurrentLevelNumberDelegate currentLevelNumber);
  bool PayingUser() const { return payingUserDelegate ? payingUserDelegate() : false; }
  bool FirstSession() const { return firstSessionDelegate ? firstSessionDelegate() : false; }
  int CurrentLevelNumber() const { return currentLevelNumberDelegate ? currentLevelNumberDelegate() : 1; }

  // Read at every use: the remote "OVAds" root, else the AdsData asset's record.
  static AdsConfig Config();
  void RegisterProvider(std::shared_ptr<IProvider> provider);

  bool CanShowInterstitial();
  bool TimeCanShowInterstitial() const;
  void SkipInterstitial(float seconds);
  bool CanShowRectBetweenScreenChange() const;
  bool TryShowInterstitial(IntersitialLocation location, std::function<void()> closeCallback = {});

  bool CanShowVideo();
  bool CanShowIncentivizedVideo();
  bool HasAvailableVideos();
  void ShowIncentivizedVideo(VideoLocation location, std::function<void(bool)> completed);

  bool CanShowBanner();
  bool BannerReady();
  void TryShowBanner(BannerPosition position);
  void HideBanner();
  bool RectangleBannerReady();
  void TryShowRectangleBanner(BannerPosition position);
  void HideRectangleBanner();

  engine::Event<> OnVideoStart;
  engine::Event<> OnVideoClosed;

  void Update() override;
  void OnApplicationPause(bool paused) override;

  // Real time in seconds since start-up.
  static float Now();
  float LastFullScreenShownTime() const { return lastFullScreenShownTime; }
  const std::vector<std::shared_ptr<IProvider>>& Providers() const { return providers; }
  const std::vector<std::shared_ptr<IVideo>>& Videos() const { return videos; }
  const std::vector<std::shared_ptr<IInterstitial>>& Interstitials() const { return interstitials; }
  const std::vector<std::shared_ptr<IRectangleBanner>>& RectangleBanners() const { return rectangleBanners; }

 private:
  void InitializeInstanceProviders();

  PayingUserDelegate payingUserDelegate;
  FirstSessionDelegate firstSessionDelegate;
  CurrentLevelNumberDelegate currentLevelNumberDelegate;
  std::vector<std::shared_ptr<IProvider>> providers;
  std::vector<std::shared_ptr<IInterstitial>> interstitials;
  std::vector<std::shared_ptr<IBanner>> banners;
  std::vector<std::shared_ptr<IVideo>> videos;
  std::vector<std::shared_ptr<IRectangleBanner>> rectangleBanners;
  float lastFullScreenShownTime = -1;
  float nextInterstitialShowTime = -1;
  std::shared_ptr<int> life = std::make_shared<int>(0);  // show callbacks check it
};

}  // namespace OVFramework::Services::Ads
