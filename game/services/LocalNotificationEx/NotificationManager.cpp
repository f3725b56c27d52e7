/*
 * Replaces the pending notifications through the platform layer and reports the one that opened
 * the application. Awake sets the layer up and raises initialized, which the clearing, scheduling
 * and reporting paths test before they touch it. Pause and quit clear and then schedule what
 * Planned returns, with delivery at a local wall-clock time and not after a delay. Resume clears
 * and then passes the last notification's data to callbackData and to analytics.
 */
#include "game/services/LocalNotificationEx/NotificationManager.h"

#include <stdexcept>

#include "engine/sdk/Sdks.h"
#include "game/core/AppDateTime.h"
#include "game/services/Analystics/OVA.h"
#include "game/services/RemoteConfig.h"
#include "game/services/ServicePlatform.h"

namespace OVFramework::Services::LocalNotificationEx {

using Core::AppDateTime;

namespace {

// Rebases the ticks to 1970 and cuts them to whole seconds without any zone conversion, so the
// input must already be local. Local midnight on 2 January 1970 becomes 86400.
std::chrono::local_seconds ToLocalSeconds(const Core::DateTime& local) {
  auto seconds = (local.Ticks() - Core::DateTime::UnixEpochTicks) / Core::TimeSpan::TicksPerSecond;
  return std::chrono::local_seconds(std::chrono::seconds(seconds));
}

}  // namespace

NotificationsConfig NotificationManager::Config() {
  return RemoteConfig::Get<NotificationsConfig>(NotificationsDataEx::RemoteKey,
                                                NotificationsDataEx::Settings());
}

void NotificationManager::Awake() {
  NotificationManagerBase::Awake();
  if (IsDuplicate()) return;
  platform = engine::Sdks::NotificationPlatform();
  // The channel must be registered under the same ChannelId that Schedule later puts into group.
  platform->Initialize({{std::string(ChannelId), "Retention Channel", "Retention notifications"}});
  // Raised only after Initialize returns; if that throws, the flag stays false and the guarded
  // methods leave the platform alone.
  initialized = true;
}

bool NotificationManager::Supported() const { return ServicePlatform::SdkLevel() >= MinimumSdkLevel; }

// Pending and displayed notifications are separate sets, so both need clearing.
void NotificationManager::ClearAll() {
  if (ServicePlatform::IsEditor() || !initialized) return;
  CancelAllNotifications();
  DismissAllNotifications();
}

void NotificationManager::Start() {
  if (IsDuplicate()) return;
  ClearAll();
}

void NotificationManager::OnApplicationPause(bool paused) {
  if (IsDuplicate()) return;
  // Must precede ScheduleAll, or it would cancel the plan just made.
  ClearAll();
  if (paused)
    ScheduleAll();
  else
    ReportOpened();
}

void NotificationManager::OnApplicationQuit() {
  if (IsDuplicate()) return;
  ClearAll();
  ScheduleAll();
}

void NotificationManager::CancelAllNotifications() {
  // Silent before set-up, unlike DismissNotification, which throws.
  if (initialized && Supported()) platform->CancelAllScheduledNotifications();
}

void NotificationManager::DismissAllNotifications() {
  if (initialized && Supported()) platform->DismissAllDisplayedNotifications();
}

void NotificationManager::DismissNotification(int id) {
  if (!initialized) throw std::logic_error("Must call Initialize() first.");
  if (Supported()) platform->DismissNotification(id);
}

std::optional<engine::PlatformNotification> NotificationManager::GetLastNotification() {
  if (!initialized) throw std::logic_error("Must call Initialize() first.");
  // An SDK level below the minimum gives the same empty result as having no notification, but the
  // set-up check above still throws first.
  if (!Supported()) return std::nullopt;
  return platform->GetLastNotification();
}

// Uses platform without a check, so it needs a completed Awake; Schedule tests initialized before
// calling it.
engine::PlatformNotification NotificationManager::CreateNotification() {
  return platform->CreateNotification();
}

void NotificationManager::ReportOpened() {
  // Checked first: asking the platform layer before it is set up throws.
  if (ServicePlatform::IsEditor() || !initialized) return;
  auto opened = GetLastNotification();
  // The data is the analyticsId that Schedule stored, for example "retention 3". Empty data leaves
  // callbackData as it was.
  if (!opened || opened->data.empty()) return;
  callbackData = opened->data;
  Analystics::OVA::Log(OpenEvent, Analystics::AnalyticsParams{{"message_name", opened->data}});
}

void NotificationManager::ScheduleAll() {
  if (!Supported()) return;
  // Local time, to match fireLocalDate. A pause at 20:15 plans "retention 2" for 20:15 on the
  // local clock two days later.
  auto now = AppDateTime::LocalNow();
  for (auto& n : Planned(now, &GameNotification::fireLocalDate)) Schedule(n);
}

void NotificationManager::Schedule(const GameNotification& notification) {
  // The settings are read for each notification, so switching localEnable off stops sending
  // although the plan was already built.
  if (!Config().localEnable || ServicePlatform::IsEditor() || !Supported() || !initialized) return;
  engine::PlatformNotification n = CreateNotification();
  n.title = ServicePlatform::Localize(notification.title);
  n.body = ServicePlatform::Localize(notification.message);
  n.group = std::string(ChannelId);
  n.largeIcon = "app_icon";
  n.smallIcon = "app_icon";
  n.data = notification.analyticsId;
  n.deliveryTime = ToLocalSeconds(notification.fireLocalDate);
  platform->ScheduleNotification(n, n.deliveryTime);
}

void NotificationManager::IntializeOnLoadMethod() {
  // Creates the manager's object only when none is found, so a second call changes nothing.
  if (Instance()) return;
  engine::GameObject::Create("OVFramework.Services.LocalNotificationEx.NotificationManager")
      ->AddComponent<NotificationManager>();
}

}  // namespace OVFramework::Services::LocalNotificationEx
