#pragma once
// The SDK instances of the run. Each is created on first use as its desktop stand-in; tests and a
// platform build put other implementations in their place. Main thread only.
#include <memory>

#include "engine/sdk/AdPresenter.h"
#include "engine/sdk/AnalyticsSdk.h"
#include "engine/sdk/AppOpenAdSdk.h"
#include "engine/sdk/CustomEventAnalytics.h"
#include "engine/sdk/InAppReview.h"
#include "engine/sdk/MediationSdk.h"
#include "engine/sdk/NotificationPlatform.h"
#include "engine/sdk/NotificationPlugin.h"

namespace engine {

class Sdks {
 public:
  static std::shared_ptr<IMediationSdk> Mediation();
  static std::shared_ptr<IAppOpenAdSdk> AppOpenAds();
  static std::shared_ptr<IAnalyticsSdk> Analytics();
  static std::shared_ptr<ICustomEventAnalytics> CustomEvents();
  static std::shared_ptr<INotificationPlugin> NotificationPlugin();
  static std::shared_ptr<INotificationPlatform> NotificationPlatform();
  static std::shared_ptr<IInAppReview> InAppReview();
  // Where the ad stand-ins made on first use show their ads (headless unless set).
  static std::shared_ptr<IAdPresenter> AdPresenter();

  // Null returns to a fresh stand-in on the next use.
  static void SetMediation(std::shared_ptr<IMediationSdk> sdk);
  static void SetAppOpenAds(std::shared_ptr<IAppOpenAdSdk> sdk);
  static void SetAnalytics(std::shared_ptr<IAnalyticsSdk> sdk);
  static void SetCustomEvents(std::shared_ptr<ICustomEventAnalytics> sdk);
  static void SetNotificationPlugin(std::shared_ptr<INotificationPlugin> sdk);
  static void SetNotificationPlatform(std::shared_ptr<INotificationPlatform> sdk);
  static void SetInAppReview(std::shared_ptr<IInAppReview> sdk);
  static void SetAdPresenter(std::shared_ptr<IAdPresenter> presenter);
  // Forgets every instance (tests).
  static void ResetAll();
};

}  // namespace engine
