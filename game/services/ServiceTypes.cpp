/*
 * Ties type names to the classes of the services so that assets and scenes can create them by
 * name. The strings are lookup keys: changing one breaks data that still uses the old name, even
 * when the C++ class keeps its own.
 */
#include "game/services/ServiceTypes.h"

#include "engine/scene/TypeRegistration.h"
#include "game/services/Ads/Ads.h"
#include "game/services/Ads/AdsData.h"
#include "game/services/Ads/AppOpenAdManager.h"
#include "game/services/Analystics/AnalyticsData.h"
#include "game/services/Analystics/CrashReportingInit.h"
#include "game/services/Analystics/OVA.h"
#include "game/services/LocalNotification/NotificationManager.h"
#include "game/services/LocalNotificationEx/NotificationManager.h"
#include "game/services/Promotion/Crosspromotion.h"
#include "game/services/RemoteConfig.h"
#include "game/services/RemoteConfigData.h"

namespace OVFramework::Services {

void RegisterServiceTypes() {
  // The initialiser of a static local runs once, so repeated calls register nothing twice.
  static const bool done = [] {
    using engine::RegisterType;
    // Settings assets: "Configs/<type name>".
    RegisterType<RemoteConfigData>("RemoteConfigData");
    RegisterType<Ads::AdsData>("AdsData");
    RegisterType<Analystics::AnalyticsData>("AnalyticsData");
    RegisterType<LocalNotification::NotificationsData>("NotificationsData");
    // A key of its own keeps this asset apart from NotificationsData above.
    RegisterType<LocalNotificationEx::NotificationsDataEx>("NotificationsDataEx");
    RegisterType<Promotion::CrosspromotionData>("CrosspromotionData");
    // Scene components, by full name.
    RegisterType<RemoteConfig>("OVFramework.Services.RemoteConfig");
    RegisterType<Ads::Ads>("OVFramework.Services.Ads.Ads");
    // Registered by its short name, unlike the other components here, so a lookup by a namespaced
    // name does not find it.
    RegisterType<AppOpenAdManager>("AppOpenAdManager");
    RegisterType<Analystics::OVA>("OVFramework.Services.Analystics.OVA");
    RegisterType<Analystics::CrashReportingInit>("OVFramework.Services.Analystics.CrashReportingInit");
    RegisterType<LocalNotification::NotificationManager>(
        "OVFramework.Services.LocalNotification.NotificationManager");
    // Both notification managers share a class name; only the namespace part of the key tells them
    // apart.
    RegisterType<LocalNotificationEx::NotificationManager>(
        "OVFramework.Services.LocalNotificationEx.NotificationManager");
    RegisterType<Promotion::Crosspromotion>("OVFramework.Services.Promotion.Crosspromotion");
    return true;
  }();
  (void)done;
}

}  // namespace OVFramework::Services
