#pragma once
// The game's notification service over the notification-platform layer: registers its channel when
// created, replaces the retention notifications whenever the application goes to the background or quits,
// clears them on start and resume, and reports the notification the player opened the application from.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sdk/NotificationPlatform.h"
#include "game/services/LocalNotificationEx/NotificationsDataEx.h"

namespace OVFramework::Services::LocalNotificationEx {

class NotificationManager : public detail::NotificationManagerBase<NotificationManager, GameNotification> {
 public:
  static constexpr std::string_view OpenEvent = "notification_open";
  static constexpr std::string_view ChannelId = "retention_channel";
  static constexpr int MinimumSdkLevel = 21;

  void Awake() override;
  void Start() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  static NotificationsConfig Config();

  bool Initialized() const { return initialized; }
  void CancelAllNotifications();
  void DismissAllNotifications();
  // Both throw std::logic_error("Must call Initialize() first.") before the platform layer is set up.
  void DismissNotification(int id);
  std::optional<engine::PlatformNotification> GetLastNotification();
  engine::PlatformNotification CreateNotification();
  static void IntializeOnLoadMethod();

 private:
  bool Supported() const;
  void ClearAll();
  void ScheduleAll();
  void Schedule(const GameNotification& notification);
  void ReportOpened();

  std::shared_ptr<engine::INotificationPlatform> platform;
  bool initialized = false;
};

}  // namespace OVFramework::Services::LocalNotificationEx
