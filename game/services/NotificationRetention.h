#pragma once
// What both notification services share: their settings record, the registrations of their managers,
// and the retention rule (for each configured day d a message picked at random, a copy of it stamped
// "retention d" and due d days from now; days below 1 would fire in the past and are skipped; the
// configured records are never changed).
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "game/core/DateTime.h"
#include "game/core/Manager.h"
#include "game/core/TimeSpan.h"
#include "game/services/ServicePlatform.h"

namespace OVFramework::Services::detail {

template <class Notification>
std::vector<Notification> RetentionPlan(const std::vector<Notification>& messages,
                                        const std::vector<int>& days, const Core::DateTime& now,
                                        Core::DateTime Notification::*fireDate) {
  std::vector<Notification> plan;
  if (messages.empty()) return plan;
  for (int day : days) {
    if (day < 1) continue;
    Notification n = messages[static_cast<std::size_t>(
        ServicePlatform::RandomRange(0, static_cast<int>(messages.size())))];
    n.analyticsId = "retention " + std::to_string(day);
    n.*fireDate = now.AddDays(day);
    plan.push_back(std::move(n));
  }
  return plan;
}

template <class Notification>
struct NotificationsConfigOf {
  bool enable = true;
  bool pushEnable = true;
  bool localEnable = true;
  bool retentionEnable = true;
  std::vector<Notification> retentionNotifications;
  std::vector<int> retentionDays{1, 2, 3, 4, 5, 6, 7, 8};

  template <class V>
  void Fields(V& v) {
    v("enable", enable);
    v("pushEnable", pushEnable);
    v("localEnable", localEnable);
    v("retentionEnable", retentionEnable);
    v("retentionNotifications", retentionNotifications);
    v("retentionDays", retentionDays);
  }
};

// The registrations of a notification manager; `Derived::Config()` gives its settings.
template <class Derived, class Notification>
class NotificationManagerBase : public Core::Manager<Derived> {
 public:
  using Scheduler = std::vector<Notification> (*)();

  static void RegisterLocalScheduler(Scheduler scheduler) {
    Derived* manager = Derived::Instance();
    if (!manager || !scheduler) return;
    auto& list = manager->schedulers;
    if (std::find(list.begin(), list.end(), scheduler) == list.end()) list.push_back(scheduler);
  }
  static void RegisterCustomRetentionMessages(std::function<std::vector<Notification>()> messages) {
    if (Derived* manager = Derived::Instance()) manager->customMessages = std::move(messages);
  }
  static void RegisterCallbackHandler(std::function<void(const std::string&)> handler) {
    if (Derived* manager = Derived::Instance()) manager->callbackHandler = std::move(handler);
  }
  std::vector<Notification> CustomRetentationMessages() const {
    return customMessages ? customMessages() : Derived::Config().retentionNotifications;
  }
  static std::string NotificationCallBackData() {
    Derived* manager = Derived::Instance();
    return manager ? manager->callbackData : std::string();
  }
  // Clears the data whatever is given.
  static void SetNotificationCallBackData(const std::string&) {
    if (Derived* manager = Derived::Instance()) manager->callbackData.clear();
  }

 protected:
  // What to schedule at `now`, in order: the registered schedulers' notifications still to come, then
  // the retention plan when it is on.
  std::vector<Notification> Planned(const Core::DateTime& now, Core::DateTime Notification::*fireDate) const {
    std::vector<Notification> planned;
    for (Scheduler scheduler : std::vector(schedulers))
      for (auto& n : scheduler())
        if (n.*fireDate > now) planned.push_back(std::move(n));
    auto config = Derived::Config();
    if (!config.retentionEnable) return planned;
    for (auto& n : RetentionPlan(CustomRetentationMessages(), config.retentionDays, now, fireDate))
      planned.push_back(std::move(n));
    return planned;
  }

  std::vector<Scheduler> schedulers;
  std::function<std::vector<Notification>()> customMessages;
  std::function<void(const std::string&)> callbackHandler;
  std::string callbackData;
};

}  // namespace OVFramework::Services::detail
