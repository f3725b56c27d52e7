/*
 * Owns the ad instances and decides when they load and show. Start creates one instance per
 * non-empty unit id, requests its first ad and begins a loop that retries every second. Shows are
 * requested through the static ShowAd or by a return from a long enough pause. The static calls
 * reach the running manager through Instance and do nothing until Start has finished its setup.
 */
#include "game/services/Ads/AppOpenAdManager.h"

#include "engine/base/Log.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/sdk/Sdks.h"
#include "game/core/AppDateTime.h"

using OVFramework::Core::AppDateTime;
using OVFramework::Core::TimeSpan;

bool AppOpenAdManager::AdFree() { return engine::KeyValueStore::Default().GetInt("ads_free", 0) == 1; }

void AppOpenAdManager::Awake() {
  OVFramework::Core::Manager<AppOpenAdManager>::Awake();
  // The flags are static and shared, so a duplicate must leave before it resets those of the
  // running manager.
  if (IsDuplicate()) return;
  isAdShowing = false;
  splashAdShown = false;
}

void AppOpenAdManager::Start() {
  // With ads off at this point, started stays false, so later calls do nothing even if the stored
  // value changes.
  if (IsDuplicate() || AdFree()) return;
  auto sdk = engine::Sdks::AppOpenAds();
  sdk->Initialize([] {});
  engine::Log::Info("Load ad from start.");
  for (std::size_t i = 0; i < ad_unit_ids.size(); ++i) {
    if (ad_unit_ids[i].empty()) continue;
    // The layer is the index in the full list: with an empty entry 0, the first instance is still
    // layer 1.
    auto instance = std::make_shared<AppOpenAdInstance>(ad_unit_ids[i], static_cast<int>(i), sdk);
    instance->LoadAd();
    instances.push_back(std::move(instance));
  }
  started = true;
  StartRoutine(LoadLoop());
}

engine::Routine AppOpenAdManager::LoadLoop() {
  while (true) {
    co_await engine::Wait::Seconds(1);
    // Cheap when idle, since each instance returns at once while it holds an ad, is loading or is
    // cooling down.
    LoadAd();
  }
}

void AppOpenAdManager::ShowAd(Location location) {
  AppOpenAdManager* manager = Instance();
  if (!manager || !manager->started || AdFree()) return;
  // The copy shares ownership of the instances, so the loop stays valid if the member list changes
  // during a show.
  for (auto& instance : std::vector(manager->instances)) {
    if (!instance->IsAdAvailable()) continue;
    if (instance->ShowAd(location)) {
      if (location == Location::Splash) splashAdShown = true;
      return;
    }
  }
}

void AppOpenAdManager::LoadAd() {
  AppOpenAdManager* manager = Instance();
  if (!manager || !manager->started || AdFree()) return;
  // By index rather than over a copy: this runs every second, even in an idle menu.
  for (std::size_t i = 0; i < manager->instances.size(); ++i)
    if (auto instance = manager->instances[i]) instance->LoadAd();
}

void AppOpenAdManager::OnApplicationPause(bool paused) {
  if (IsDuplicate()) return;
  if (paused) {
    pausedAt = AppDateTime::UtcNow();
    return;
  }
  // The limit is inclusive: 44 s away shows nothing, 45 s does. A resume before any pause has no
  // start time and is ignored.
  if (pausedAt && AppDateTime::UtcNow() - *pausedAt >= TimeSpan::FromSeconds(ResumeSeconds))
    ShowAd(Location::Pause);
}
