/*
 * Hands out the settings by reference, either into the cached asset or into a static default
 * record that outlives the call.
 */
#include "game/services/LocalNotification/NotificationsData.h"

namespace OVFramework::Services::LocalNotification {

const NotificationsConfig& NotificationsData::Settings() {
  static const NotificationsConfig defaults;
  NotificationsData* data = Cached(cache);
  return data ? data->Config : defaults;
}

}  // namespace OVFramework::Services::LocalNotification
