#pragma once
// The framework's notification service over the notification plug-in: whenever the application goes to
// the background or quits it cancels what it scheduled and schedules the retention notifications anew;
// a resume or a start clears them.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/sdk/NotificationPlugin.h"
#include "game/services/LocalNotification/NotificationsData.h"

namespace OVFramework::Services::LocalNotification {

class NotificationManager : public detail::NotificationManagerBase<NotificationManager, GameNotification> {
 public:
  void Awake() override;
  void Start() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  static NotificationsConfig Config();

  void CancelAllNotifications();
  static void IntializeOnLoadMethod();

 private:
  void ScheduleAll();
  void Schedule(const GameNotification& notification);
  bool DeviceSupported() const;

  std::shared_ptr<engine::INotificationPlugin> plugin;
};

}  // namespace OVFramework::Services::LocalNotification
