/*
 * A click turns the bundle id into a market address and opens it, or logs a warning when Link
 * returns nothing.
 */
#include "game/ui/menu/UICrosspromotionButton.h"

#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "game/core/PackageManager.h"
#include "game/services/ServicePlatform.h"

std::string UICrosspromotionButton::Link(const std::string& bundleId) {
  if (!OVFramework::Utilities::PackageManager::IsValidPackageName(bundleId)) return {};
  // The inner = and & are written as %3D and %26 so that source and medium stay inside the one
  // referrer parameter.
  return "market://details?id=" + bundleId + "&referrer=utm_source%3D" +
         OVFramework::Services::ServicePlatform::AppId() + "%26utm_medium%3Dbutton";
}

void UICrosspromotionButton::OnClick() {
  std::string link = Link(_bundleId);
  if (link.empty()) {
    engine::Log::Warning("UICrosspromotionButton: the bundle id is not a package name");
    return;
  }
  engine::Device::OpenUrl(link);
}
