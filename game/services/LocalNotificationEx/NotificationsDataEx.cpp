/*
 * Hands out the local-time service's settings by reference, into the cached asset or a static
 * default record.
 */
#include "game/services/LocalNotificationEx/NotificationsDataEx.h"

namespace OVFramework::Services::LocalNotificationEx {

const NotificationsConfig& NotificationsDataEx::Settings() {
  static const NotificationsConfig defaults;
  NotificationsDataEx* data = Cached(cache);
  return data ? data->Config : defaults;
}

}  // namespace OVFramework::Services::LocalNotificationEx
