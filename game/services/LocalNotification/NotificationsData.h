#pragma once
// Settings of the framework's notification service, read through the remote configuration under
// "OVNotifications" with the Configs/NotificationsData asset's record as default.
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Ref.h"
#include "game/core/DateTime.h"
#include "game/services/ModuleData.h"
#include "game/services/NotificationRetention.h"

namespace OVFramework::Services::LocalNotification {

struct GameNotification {
  std::string message;  // localisation key of the body
  std::string title;    // localisation key of the title
  std::string analyticsId;
  Core::DateTime fireUTCDate;  // set when scheduled, not editor data

  template <class V>
  void Fields(V& v) {
    v("message", message);
    v("title", title);
    v("analyticsId", analyticsId);
  }
  GameNotification& Validate() { return *this; }
};

using NotificationsConfig = detail::NotificationsConfigOf<GameNotification>;

class NotificationsData : public ModuleData {
 public:
  static constexpr std::string_view TypeName = "NotificationsData";
  static constexpr std::string_view RemoteKey = "OVNotifications";

  NotificationsConfig Config;

  template <class V>
  void Fields(V& v) {
    v("Config", Config);
  }
  std::string Key() const override { return std::string(RemoteKey); }
  std::any configObject() const override { return Config; }

  // The asset's record; the record's defaults without the asset.
  static const NotificationsConfig& Settings();

 private:
  static inline engine::Ref<NotificationsData> cache;
};

// Notification permission prompt that never asks.
class NullSettingPresenter {
 public:
  bool HasRejectedNotifications() const { return false; }
  void Present() {}
};

}  // namespace OVFramework::Services::LocalNotification
