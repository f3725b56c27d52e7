#pragma once
// One app-open ad unit: loads its ad, keeps it for up to 4 hours (UTC) and shows it once.
#include <memory>
#include <optional>
#include <string>

#include "engine/sdk/AppOpenAdSdk.h"
#include "game/core/DateTime.h"

enum class AppOpenAdLocation { Splash = 0, Pause = 1 };

class AppOpenAdInstance : public std::enable_shared_from_this<AppOpenAdInstance> {
 public:
  static constexpr double ExpiryHours = 4;

  // Call LoadAd after construction (the manager does): loading needs the shared owner.
  AppOpenAdInstance(std::string unitId, int layer, std::shared_ptr<engine::IAppOpenAdSdk> sdk);

  void LoadAd();
  bool ShowAd(AppOpenAdLocation location);

  const std::string AD_UNIT_ID;
  int Layer() const { return layer; }
  bool IsAdAvailable() const;
  // After a failed load the next waits 5 s, doubling with each further failure up to 2 minutes.
  bool IsCoolDown() const;
  bool IsAdLoading() const { return isAdLoading; }
  int FailedLoads() const { return failedLoads; }
  const std::optional<OVFramework::Core::DateTime>& LoadedTime() const { return loadedTime; }

 private:
  void OnLoaded(std::shared_ptr<engine::IAppOpenAd> ad, const std::string& error);
  void OnClosed();

  int layer = -1;
  std::shared_ptr<engine::IAppOpenAdSdk> sdk;
  std::shared_ptr<engine::IAppOpenAd> ad;
  std::optional<OVFramework::Core::DateTime> loadedTime;  // none until the first successful load
  bool isAdLoading = false;
  int failedLoads = 0;
  float lastFailedTime = 0;  // real time since start-up; -1 after a success
  AppOpenAdLocation location = AppOpenAdLocation::Splash;
  engine::SubscriptionSet adEvents;
};
