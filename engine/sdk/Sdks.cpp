/*
 * Keeps one shared instance per SDK interface and hands it out to callers. A getter fills its
 * empty slot on first use and returns the same object afterwards; a setter replaces what the slot
 * holds, without changing pointers handed out before. The two ad SDKs are built with the
 * presenter, so creating either also creates a presenter if that slot is empty.
 */
#include "engine/sdk/Sdks.h"

#include "engine/sdk/FakeAppOpenAdSdk.h"
#include "engine/sdk/FakeMediationSdk.h"
#include "engine/sdk/FakeNotifications.h"
#include "engine/sdk/FileAnalyticsSdk.h"
#include "engine/sdk/FileCustomEventAnalytics.h"

namespace engine {

namespace {

struct Instances {
  std::shared_ptr<IMediationSdk> mediation;
  std::shared_ptr<IAppOpenAdSdk> appOpen;
  std::shared_ptr<IAnalyticsSdk> analytics;
  std::shared_ptr<ICustomEventAnalytics> custom;
  std::shared_ptr<INotificationPlugin> plugin;
  std::shared_ptr<INotificationPlatform> platform;
  std::shared_ptr<IInAppReview> review;
  std::shared_ptr<IAdPresenter> presenter;
};

// Built on the first call, so a caller running during static initialisation doesn't meet
// unconstructed slots.
Instances& All() {
  static Instances instances;
  return instances;
}

template <class Fake, class I>
std::shared_ptr<I> Get(std::shared_ptr<I>& slot) {
  if (!slot) slot = std::make_shared<Fake>();
  return slot;
}

}  // namespace

std::shared_ptr<IMediationSdk> Sdks::Mediation() {
  auto& slot = All().mediation;
  // The presenter is fetched only here, at creation, so SetAdPresenter must come before the first
  // call for its object to be the one passed in.
  if (!slot) slot = std::make_shared<FakeMediationSdk>(MediationSettings{}, AdPresenter());
  return slot;
}
std::shared_ptr<IAppOpenAdSdk> Sdks::AppOpenAds() {
  auto& slot = All().appOpen;
  if (!slot) slot = std::make_shared<FakeAppOpenAdSdk>(AppOpenAdSettings{}, AdPresenter());
  return slot;
}
std::shared_ptr<IAdPresenter> Sdks::AdPresenter() { return Get<HeadlessAdPresenter>(All().presenter); }
std::shared_ptr<IAnalyticsSdk> Sdks::Analytics() { return Get<FileAnalyticsSdk>(All().analytics); }
std::shared_ptr<ICustomEventAnalytics> Sdks::CustomEvents() {
  return Get<FileCustomEventAnalytics>(All().custom);
}
std::shared_ptr<INotificationPlugin> Sdks::NotificationPlugin() {
  return Get<FakeNotificationPlugin>(All().plugin);
}
std::shared_ptr<INotificationPlatform> Sdks::NotificationPlatform() {
  return Get<FakeNotificationPlatform>(All().platform);
}
std::shared_ptr<IInAppReview> Sdks::InAppReview() { return Get<DesktopInAppReview>(All().review); }

void Sdks::SetMediation(std::shared_ptr<IMediationSdk> sdk) { All().mediation = std::move(sdk); }
void Sdks::SetAppOpenAds(std::shared_ptr<IAppOpenAdSdk> sdk) { All().appOpen = std::move(sdk); }
void Sdks::SetAnalytics(std::shared_ptr<IAnalyticsSdk> sdk) { All().analytics = std::move(sdk); }
void Sdks::SetCustomEvents(std::shared_ptr<ICustomEventAnalytics> sdk) { All().custom = std::move(sdk); }
void Sdks::SetNotificationPlugin(std::shared_ptr<INotificationPlugin> sdk) { All().plugin = std::move(sdk); }
void Sdks::SetNotificationPlatform(std::shared_ptr<INotificationPlatform> sdk) {
  All().platform = std::move(sdk);
}
void Sdks::SetInAppReview(std::shared_ptr<IInAppReview> sdk) { All().review = std::move(sdk); }
void Sdks::SetAdPresenter(std::shared_ptr<IAdPresenter> presenter) { All().presenter = std::move(presenter); }
// Only the slots are emptied; an instance lives on while a caller still holds its pointer.
void Sdks::ResetAll() { All() = Instances{}; }

}  // namespace engine
