/*
 * A click asks Link for a market address carrying the configured app id and this app's own id as
 * the source; an empty result ends the click with a warning, before OpenUrl is reached.
 */
#include "game/ui/menu/UICrosspromotion.h"

#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "game/core/PackageManager.h"
#include "game/services/ServicePlatform.h"

std::string UICrosspromotion::Link(const std::string& appId) {
  if (!OVFramework::Utilities::PackageManager::IsValidPackageName(appId)) return {};
  return "market://details?id=" + appId + "&utm_source=" + OVFramework::Services::ServicePlatform::AppId();
}

void UICrosspromotion::OnPlayClicked() {
  std::string link = Link(_appId);
  if (link.empty()) {
    engine::Log::Warning("UICrosspromotion: the app id is not a package name");
    return;
  }
  engine::Device::OpenUrl(link);
}
