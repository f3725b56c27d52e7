/*
 * Validates package names, tells which bundles count as installed and opens an app through its
 * store page. InstalledBundles parses the environment list on first use and IsPackageInstalled
 * searches the result. OpenApp checks the id before StoreLink builds the link from it.
 */
#include "game/core/PackageManager.h"

#include <algorithm>
#include <cstdlib>

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/platform/Device.h"

namespace OVFramework::Utilities {

bool PackageManager::IsValidPackageName(std::string_view name) {
  if (name.empty() || name.size() > 255) return false;
  int parts = 0;
  std::size_t start = 0;
  // The bound is inclusive to catch a trailing dot: for "com.app." the last pass starts at 8, the
  // size, finds an empty part and fails.
  while (start <= name.size()) {
    std::size_t dot = name.find('.', start);
    std::string_view part =
        name.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    if (part.empty()) return false;
    auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (!letter(part[0])) return false;
    for (char c : part)
      if (!letter(c) && !(c >= '0' && c <= '9') && c != '_') return false;
    ++parts;
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return parts >= 2;
}

const std::vector<std::string>& PackageManager::InstalledBundles() {
  static const std::vector<std::string> bundles = [] {
    std::vector<std::string> list;
    const char* configured = std::getenv("VARDOSK_INSTALLED_PACKAGES");
    std::string_view text = configured ? configured : "";
    while (!text.empty()) {
      std::size_t comma = text.find(',');
      std::string_view name = text.substr(0, comma);
      // Entries are not trimmed and bad ones are dropped silently: in "a.b, c.d" the second starts
      // with a space and is left out.
      if (IsValidPackageName(name)) list.emplace_back(name);
      if (comma == std::string_view::npos) break;
      text.remove_prefix(comma + 1);
    }
    return list;
  }();
  return bundles;
}

bool PackageManager::IsPackageInstalled(std::string_view bundleId) {
  const auto& bundles = InstalledBundles();
  return std::find(bundles.begin(), bundles.end(), bundleId) != bundles.end();
}

std::string PackageManager::StoreLink(std::string_view bundleId) {
  std::string self = engine::Device::AppId();
  // %3D and %26 are an encoded '=' and '&', which keeps the utm fields inside the single referrer
  // value.
  return engine::Format(
      "market://details?id={0}&referrer=utm_source%3D{1}%26utm_medium%3D{2}%26utm_campaign%3D{3}", bundleId,
      self, "icon", self);
}

void PackageManager::OpenApp(std::string_view bundleId) {
  // StoreLink inserts the id unescaped. A valid name holds only letters, digits, '_' and dots, so
  // it cannot change the rest of the query.
  if (!IsValidPackageName(bundleId)) {
    engine::Log::Warning("Not opening an app whose id is not a package name");
    return;
  }
  // Without the Android layer the direct launch always fails, and the store page is the fallback.
  engine::Log::Warning("Open app exception: {}", "no Android layer on this platform");
  engine::Device::OpenUrl(StoreLink(bundleId));
}

}  // namespace OVFramework::Utilities
