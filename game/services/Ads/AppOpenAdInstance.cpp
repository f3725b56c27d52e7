/*
 * Runs the life cycle of one ad: load, hold, show, discard and load again. LoadAd starts a request
 * only when no usable ad is held, none is on its way and the hold after a failure has passed.
 * OnLoaded stores the ad or counts the failure. ShowAd wires the ad's events before showing it,
 * and a close or a failed presentation ends in OnClosed, which requests the replacement.
 */
#include "game/services/Ads/AppOpenAdInstance.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/Time.h"
#include "game/core/AppDateTime.h"
#include "game/services/Ads/AppOpenAdManager.h"
#include "game/services/Analystics/OVA.h"

using OVFramework::Core::AppDateTime;
using OVFramework::Core::TimeSpan;

AppOpenAdInstance::AppOpenAdInstance(std::string unitId, int layer,
                                     std::shared_ptr<engine::IAppOpenAdSdk> sdk)
    : AD_UNIT_ID(std::move(unitId)), layer(layer), sdk(std::move(sdk)) {}

// The limit is strict: an ad exactly four hours old no longer counts. An expired ad stays in the
// member until a new load replaces it, but it does not block that load.
bool AppOpenAdInstance::IsAdAvailable() const {
  return ad && loadedTime && AppDateTime::UtcNow() - *loadedTime < TimeSpan::FromHours(ExpiryHours);
}

bool AppOpenAdInstance::IsCoolDown() const {
  if (failedLoads <= 0 || lastFailedTime < 0) return false;
  // Failures 1, 2, 3 and 5 hold for 5, 10, 20 and 80 s; the sixth would give 160 and is cut to
  // 120. The inner limit keeps the power small however long the failures go on.
  double hold = std::min(5.0 * std::pow(2.0, std::min(failedLoads, 10) - 1), 120.0);
  return engine::Time::RealtimeSinceStartup() < lastFailedTime + hold;
}

void AppOpenAdInstance::LoadAd() {
  if (IsAdAvailable() || isAdLoading) return;
  if (IsCoolDown()) return;
  isAdLoading = true;
  // The callback holds only a weak reference, so a pending request does not keep the instance
  // alive and a late answer is dropped.
  std::weak_ptr<AppOpenAdInstance> self = weak_from_this();
  sdk->Load(AD_UNIT_ID, engine::ScreenOrientation::Landscape,
            [self](std::shared_ptr<engine::IAppOpenAd> loaded, const std::string& error) {
              if (auto me = self.lock()) me->OnLoaded(std::move(loaded), error);
            });
}

void AppOpenAdInstance::OnLoaded(std::shared_ptr<engine::IAppOpenAd> loaded, const std::string& error) {
  isAdLoading = false;
  if (!loaded) {
    lastFailedTime = engine::Time::RealtimeSinceStartup();
    ++failedLoads;
    engine::Log::Info("Failed to load the ad t{}.(resoan:{})", layer, error);
    return;
  }
  // Drops the subscriptions to the previous ad before that ad is replaced.
  adEvents.Clear();
  ad = std::move(loaded);
  failedLoads = 0;
  lastFailedTime = -1;
  loadedTime = AppDateTime::UtcNow();
  engine::Log::Info("Open ad t{} loaded!", layer);
}

bool AppOpenAdInstance::ShowAd(AppOpenAdLocation where) {
  if (!IsAdAvailable()) return false;
  // Stored for the impression event, which arrives later and reports where the ad was shown.
  location = where;
  std::weak_ptr<AppOpenAdInstance> self = weak_from_this();
  adEvents.Clear();
  adEvents += ad->Dismissed.Subscribe([self] {
    if (auto me = self.lock()) me->OnClosed();
  });
  adEvents += ad->FailedToPresent.Subscribe([self](const std::string& error) {
    engine::Log::Info("Open ad failed to present: {}", error);
    if (auto me = self.lock()) me->OnClosed();
  });
  adEvents += ad->Presented.Subscribe([] { AppOpenAdManager::SetIsAdShowing(true); });
  adEvents += ad->ImpressionRecorded.Subscribe([self] {
    auto me = self.lock();
    if (!me) return;
    OVFramework::Services::Analystics::OVA::Log(
        "open_ad_view",
        OVFramework::Services::Analystics::AnalyticsParams{
            {"localtion", std::string(me->location == AppOpenAdLocation::Splash ? "Splash" : "Pause")},
            {"layer", me->layer}});
  });
  adEvents += ad->Paid.Subscribe([](const engine::AdValue&) {});
  ad->Show();
  // True means that the show was requested; a failure to present is reported later through the
  // event.
  return true;
}

void AppOpenAdInstance::OnClosed() {
  // The ad raised this event: keep it alive until its raise ends.
  auto closing = std::move(ad);
  // The member is already empty here, so IsAdAvailable is false and the LoadAd below is not turned
  // away by the ad just used.
  if (closing) closing->Destroy();
  AppOpenAdManager::SetIsAdShowing(false);
  LoadAd();
  adEvents.Clear();
}
