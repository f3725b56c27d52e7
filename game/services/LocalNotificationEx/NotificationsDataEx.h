#pragma once
// Settings of the game's notification service, read through the remote configuration under
// "OVNotifications" with the Configs/NotificationsDataEx asset's record as default. Fire times are local.
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Ref.h"
#include "game/core/DateTime.h"
#include "game/services/ModuleData.h"
#include "game/services/NotificationRetention.h"

namespace OVFramework::Services::LocalNotificationEx {

struct GameNotification {
  std::string message;  // localisation key of the body
  std::string title;    // localisation key of the title
  std::string analyticsId;
  Core::DateTime fireLocalDate;  // set when scheduled, not editor data

  Core::DateTime fireUTCDate() const { return fireLocalDate.ToUniversalTime(); }
  template <class V>
  void Fields(V& v) {
    v("message", message);
    v("title", title);
    v("analyticsId", analyticsId);
  }
  GameNotification& Validate() { return *this; }
};

using NotificationsConfig = detail::NotificationsConfigOf<GameNotification>;

class NotificationsDataEx : public ModuleData {
 public:
  static constexpr std::string_view TypeName = "NotificationsDataEx";
  static constexpr std::string_view RemoteKey = "OVNotifications";

  NotificationsConfig Config;

  template <class V>
  void Fields(V& v) {
    v("Config", Config);
  }
  std::string Key() const override { return std::string(RemoteKey); }
  std::any configObject() const override { return Config; }

  static const NotificationsConfig& Settings();

 private:
  static inline engine::Ref<NotificationsDataEx> cache;
};

class NullSettingPresenter {
 public:
  bool HasRejectedNotifications() const { return false; }
  void Present() {}
};

}  // namespace OVFramework::Services::LocalNotificationEx
