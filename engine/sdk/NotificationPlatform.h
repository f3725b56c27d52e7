#pragma once
// The notification-platform layer over the system's notification centre, as the game's notification
// service uses it: channels, notifications scheduled at a local date and time, cancel and dismiss, and
// the notification the user opened the application from.
#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
};

struct PlatformNotification {
  int id = -1;  // set when scheduled
  std::string title;
  std::string body;
  std::string group;
  std::string smallIcon;
  std::string largeIcon;
  std::string data;
  std::chrono::local_seconds deliveryTime{};
};

class INotificationPlatform {
 public:
  virtual ~INotificationPlatform() = default;
  // The first channel becomes the default one. Calls before it do nothing (the last opened is none).
  virtual void Initialize(const std::vector<NotificationChannel>& channels) = 0;
  virtual bool IsInitialized() const = 0;
  virtual PlatformNotification CreateNotification() = 0;
  // Returns the id given to the notification.
  virtual int ScheduleNotification(const PlatformNotification& notification,
                                   std::chrono::local_seconds deliveryTime) = 0;
  virtual void CancelAllScheduledNotifications() = 0;
  virtual void DismissAllDisplayedNotifications() = 0;
  virtual void DismissNotification(int id) = 0;
  virtual std::optional<PlatformNotification> GetLastNotification() = 0;
};

}  // namespace engine
