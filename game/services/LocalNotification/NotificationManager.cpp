/*
 * Keeps local notifications pending only while the application is away. Pause and quit cancel the
 * old set and send a new one built by Planned; start and resume only cancel. Schedule turns each
 * record's UTC fire time into a delay for the plug-in that Awake fetched. Each life-cycle callback
 * stops early on a duplicate manager, so two managers never schedule the same plan.
 */
#include "game/services/LocalNotification/NotificationManager.h"

#include "engine/sdk/Sdks.h"
#include "game/core/AppDateTime.h"
#include "game/services/RemoteConfig.h"
#include "game/services/ServicePlatform.h"

namespace OVFramework::Services::LocalNotification {

using Core::AppDateTime;

NotificationsConfig NotificationManager::Config() {
  return RemoteConfig::Get<NotificationsConfig>(NotificationsData::RemoteKey, NotificationsData::Settings());
}

void NotificationManager::Awake() {
  // Has to run before the IsDuplicate test below, which reads the outcome of the registration. A
  // duplicate leaves with plugin still null.
  NotificationManagerBase::Awake();
  if (IsDuplicate()) return;
  plugin = engine::Sdks::NotificationPlugin();
}

void NotificationManager::Start() {
  if (IsDuplicate()) return;
  if (!ServicePlatform::IsEditor()) CancelAllNotifications();
}

void NotificationManager::OnApplicationPause(bool paused) {
  if (IsDuplicate()) return;
  // Cancelling comes before scheduling: Schedule takes a new id each time, so repeated pauses
  // would otherwise pile up copies instead of replacing them.
  if (!ServicePlatform::IsEditor()) CancelAllNotifications();
  if (paused) ScheduleAll();
}

void NotificationManager::OnApplicationQuit() {
  if (IsDuplicate()) return;
  if (!ServicePlatform::IsEditor()) CancelAllNotifications();
  ScheduleAll();
}

void NotificationManager::CancelAllNotifications() {
  if (plugin) plugin->CancelAll();
}

bool NotificationManager::DeviceSupported() const {
  std::string os = ServicePlatform::OperatingSystem();
  // A plain substring test on the system's description; a text with neither marker, even an empty
  // one, counts as supported.
  return os.find("API-21") == std::string::npos && os.find("API-22") == std::string::npos;
}

void NotificationManager::ScheduleAll() {
  if (!DeviceSupported()) return;
  auto now = AppDateTime::UtcNow();
  // The time and the member pointer must use the same clock, here UTC, because Planned compares
  // the field with now and stamps retention dates into it.
  for (auto& n : Planned(now, &GameNotification::fireUTCDate)) Schedule(n);
}

void NotificationManager::Schedule(const GameNotification& notification) {
  if (!Config().localEnable || ServicePlatform::IsEditor() || !plugin) return;
  // The clock is read again here, so a notification planned one day ahead gets 86,400,000 ms less
  // the time spent since ScheduleAll read it. The division below drops any part of a millisecond.
  auto delay = notification.fireUTCDate - AppDateTime::UtcNow();
  engine::NotificationParams params;
  params.id = plugin->NextUnusedId();
  params.delay = std::chrono::milliseconds(delay.Ticks() / Core::TimeSpan::TicksPerMillisecond);
  params.title = ServicePlatform::Localize(notification.title);
  params.message = ServicePlatform::Localize(notification.message);
  params.ticker = notification.message;
  params.sound = params.vibrate = params.light = true;
  params.smallIcon = "ic_stat_event";
  params.smallIconColor = 0xFFFFFFFF;
  params.largeIcon = "app_icon";
  params.exact = true;
  params.callbackData = notification.analyticsId;
  params.multiline = true;
  params.group = ServicePlatform::ProductName();
  params.importance = 4;
  params.channel = ServicePlatform::AppId();
  plugin->Send(params);
}

void NotificationManager::IntializeOnLoadMethod() {
  // Makes a repeated call harmless: an object is created only when no manager is found.
  if (Instance()) return;
  engine::GameObject::Create("OVFramework.Services.LocalNotification.NotificationManager")
      ->AddComponent<NotificationManager>();
}

}  // namespace OVFramework::Services::LocalNotification
