#include "game/services/LocalNotification/NotificationManager.h"

#include <algorithm>

#include "engine/sdk/Sdks.h"
#include "game/core/AppDateTime.h"
#include "game/services/NotificationRetention.h"
#include "game/services/RemoteConfig.h"
#include "game/services/ServicePlatform.h"

namespace OVFramework::Services::LocalNotification {

using Core::AppDateTime;

NotificationsConfig NotificationManager::Config() {
  return RemoteConfig::Get<NotificationsConfig>(NotificationsData::RemoteKey, NotificationsData::Settings());
}

void NotificationManager::Awake() {
  Core::Manager<NotificationManager>::Awake();
  if (IsDuplicate()) return;
  plugin = engine::Sdks::NotificationPlugin();
}

void NotificationManager::Start() {
  if (IsDuplicate()) return;
  if (!ServicePlatform::IsEditor()) CancelAllNotifications();
}

void NotificationManager::OnApplicationPause(bool paused) {
  if (IsDuplicate()) return;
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
  return os.find("API-21") == std::string::npos && os.find("API-22") == std::string::npos;
}

void NotificationManager::ScheduleAll() {
  if (!DeviceSupported()) return;
  auto now = AppDateTime::UtcNow();
  for (Scheduler scheduler : std::vector(schedulers))
    for (auto& n : scheduler())
      if (n.fireUTCDate > now) Schedule(n);
  NotificationsConfig config = Config();
  if (!config.retentionEnable) return;
  for (auto& n : detail::RetentionPlan(CustomRetentationMessages(), config.retentionDays, now,
                                       &GameNotification::fireUTCDate))
    Schedule(n);
}

void NotificationManager::Schedule(const GameNotification& notification) {
  if (!Config().localEnable || ServicePlatform::IsEditor() || !plugin) return;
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

void NotificationManager::RegisterLocalScheduler(Scheduler scheduler) {
  NotificationManager* manager = Instance();
  if (!manager || !scheduler) return;
  auto& list = manager->schedulers;
  if (std::find(list.begin(), list.end(), scheduler) == list.end()) list.push_back(scheduler);
}

void NotificationManager::RegisterCustomRetentionMessages(
    std::function<std::vector<GameNotification>()> messages) {
  if (NotificationManager* manager = Instance()) manager->customMessages = std::move(messages);
}

void NotificationManager::RegisterCallbackHandler(std::function<void(const std::string&)> handler) {
  if (NotificationManager* manager = Instance()) manager->callbackHandler = std::move(handler);
}

std::vector<GameNotification> NotificationManager::CustomRetentationMessages() const {
  return customMessages ? customMessages() : Config().retentionNotifications;
}

std::string NotificationManager::NotificationCallBackData() {
  NotificationManager* manager = Instance();
  return manager ? manager->callbackData : std::string();
}

void NotificationManager::SetNotificationCallBackData(const std::string&) {
  if (NotificationManager* manager = Instance()) manager->callbackData.clear();
}

void NotificationManager::IntializeOnLoadMethod() {
  if (Instance()) return;
  engine::GameObject::Create("OVFramework.Services.LocalNotification.NotificationManager")
      ->AddComponent<NotificationManager>();
}

}  // namespace OVFramework::Services::LocalNotification
