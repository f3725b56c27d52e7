#pragma once
// The framework's notification service over the notification plug-in: whenever the application goes to
// the background or quits it cancels what it scheduled and schedules the retention notifications anew;
// a resume or a start clears them.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/sdk/NotificationPlugin.h"
#include "game/core/Manager.h"
#include "game/services/LocalNotification/NotificationsData.h"

namespace OVFramework::Services::LocalNotification {

class NotificationManager : public Core::Manager<NotificationManager> {
 public:
  using Scheduler = std::vector<GameNotification> (*)();

  void Awake() override;
  void Start() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  static NotificationsConfig Config();
  static void RegisterLocalScheduler(Scheduler scheduler);
  static void RegisterCustomRetentionMessages(std::function<std::vector<GameNotification>()> messages);
  static void RegisterCallbackHandler(std::function<void(const std::string&)> handler);
  std::vector<GameNotification> CustomRetentationMessages() const;
  static std::string NotificationCallBackData();
  // Clears the data whatever is given.
  static void SetNotificationCallBackData(const std::string& ignored);

  void CancelAllNotifications();
  static void IntializeOnLoadMethod();

 private:
  void ScheduleAll();
  void Schedule(const GameNotification& notification);
  bool DeviceSupported() const;

  std::shared_ptr<engine::INotificationPlugin> plugin;
  std::vector<Scheduler> schedulers;
  std::function<std::vector<GameNotification>()> customMessages;
  std::function<void(const std::string&)> callbackHandler;
  std::string callbackData;
};

}  // namespace OVFramework::Services::LocalNotification
