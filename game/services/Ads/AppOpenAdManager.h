#pragma once
// App-open ads: shown when the splash hands over to the menu, and when the player comes back after at
// least 45 s (UTC) away. Independent of the ad manager's rules. A scene manager that survives scene loads;
// its ad units are editor data (an empty entry keeps its place and makes no instance).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Routine.h"
#include "game/core/DateTime.h"
#include "game/core/Manager.h"
#include "game/services/Ads/AppOpenAdInstance.h"

class AppOpenAdManager : public OVFramework::Core::Manager<AppOpenAdManager> {
 public:
  using Location = AppOpenAdLocation;
  static constexpr double ResumeSeconds = 45;

  std::vector<std::string> ad_unit_ids;

  template <class V>
  void Fields(V& v) {
    v("ad_unit_ids", ad_unit_ids);
  }

  void Awake() override;
  void Start() override;
  void OnApplicationPause(bool paused) override;

  // Nothing when ads are off for this device or before the manager has started; else the first instance
  // with an available ad shows it (at most one per call).
  static void ShowAd(Location location);
  static void LoadAd();
  static bool IsAdShowing() { return isAdShowing; }
  static void SetIsAdShowing(bool value) { isAdShowing = value; }
  static bool SplashAdShown() { return splashAdShown; }
  static void SetSplashAdShown(bool value) { splashAdShown = value; }
  // The device store's "ads_free" equals 1.
  static bool AdFree();

  const std::vector<std::shared_ptr<AppOpenAdInstance>>& Instances() const { return instances; }

 private:
  engine::Routine LoadLoop();

  std::vector<std::shared_ptr<AppOpenAdInstance>> instances;
  std::optional<OVFramework::Core::DateTime> pausedAt;  // UTC; none until the first pause
  bool started = false;
  static inline bool isAdShowing = false;
  static inline bool splashAdShown = false;
};
