#pragma once
// Stand-ins of both notification layers. Scheduled notifications are kept in a JSON file of the data folder
// (title, text, data, due time; rewritten on every change), so what a run left behind can be read after it.
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "engine/sdk/NotificationPlatform.h"
#include "engine/sdk/NotificationPlugin.h"

namespace engine {

struct ScheduledNotification {
  int id = 0;
  std::string title;
  std::string text;
  std::string data;
  std::string due;  // ISO 8601: UTC with "Z" for the plug-in, local time for the platform layer
  std::chrono::milliseconds delay{0};         // plug-in only
  std::chrono::local_seconds deliveryTime{};  // platform layer only
};

// Both keep their list in memory and write it through; an empty path means the data folder.
class FakeNotificationPlugin : public INotificationPlugin {
 public:
  static constexpr const char* kDefaultFileName = "notifications-plugin.json";
  explicit FakeNotificationPlugin(std::filesystem::path file = {}) : file(std::move(file)) {}

  int NextUnusedId() override { return nextId++; }
  void Send(const NotificationParams& params) override;
  void CancelAll() override;

  // The clock the due times are counted from (tests).
  void SetClock(std::function<std::chrono::system_clock::time_point()> clock) {
    this->clock = std::move(clock);
  }
  const std::vector<ScheduledNotification>& Scheduled() const { return scheduled; }
  const std::vector<NotificationParams>& Sent() const { return sent; }
  int CancelCount() const { return cancels; }
  std::filesystem::path File() const;

 private:
  void Write() const;
  std::filesystem::path file;
  std::function<std::chrono::system_clock::time_point()> clock;
  std::vector<ScheduledNotification> scheduled;
  std::vector<NotificationParams> sent;
  int nextId = 1;
  int cancels = 0;
};

class FakeNotificationPlatform : public INotificationPlatform {
 public:
  static constexpr const char* kDefaultFileName = "notifications.json";
  explicit FakeNotificationPlatform(std::filesystem::path file = {}) : file(std::move(file)) {}

  void Initialize(const std::vector<NotificationChannel>& channels) override;
  bool IsInitialized() const override { return initialized; }
  PlatformNotification CreateNotification() override { return {}; }
  int ScheduleNotification(const PlatformNotification& notification,
                           std::chrono::local_seconds deliveryTime) override;
  void CancelAllScheduledNotifications() override;
  void DismissAllDisplayedNotifications() override { ++dismissAlls; }
  void DismissNotification(int id) override { dismissed.push_back(id); }
  std::optional<PlatformNotification> GetLastNotification() override;

  // The next GetLastNotification answers this notification once, as if the user tapped it.
  void SimulateOpenedFrom(PlatformNotification notification) { opened = std::move(notification); }
  const std::vector<NotificationChannel>& Channels() const { return channels; }
  const std::vector<ScheduledNotification>& Scheduled() const { return scheduled; }
  const std::vector<PlatformNotification>& ScheduledNotifications() const { return notifications; }
  int CancelCount() const { return cancels; }
  int DismissAllCount() const { return dismissAlls; }
  const std::vector<int>& Dismissed() const { return dismissed; }
  std::filesystem::path File() const;

 private:
  void Write() const;
  std::filesystem::path file;
  bool initialized = false;
  std::vector<NotificationChannel> channels;
  std::vector<ScheduledNotification> scheduled;
  std::vector<PlatformNotification> notifications;
  std::optional<PlatformNotification> opened;
  std::vector<int> dismissed;
  int nextId = 1;
  int cancels = 0;
  int dismissAlls = 0;
};

}  // namespace engine
