#pragma once
// The ad-mediation stand-in: loads take a configurable time and fill at a configurable rate, ads go to a
// presenter, and events come in the order a real network reports them, on the main thread:
//   rewarded video: availability false, (rewarded), closed, then availability true after the next load
//   interstitial:   opened, closed; or show failed
//   banner:         loaded or load failed
// Tests script the next loads and shows per format and read back every call.
#include <cstdint>
#include <deque>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/sdk/AdPresenter.h"
#include "engine/sdk/MediationSdk.h"
#include "engine/sdk/SdkScheduler.h"

namespace engine {

struct MediationSettings {
  float loadSeconds = 1.0f;        // time a load takes
  float fillRate = 1.0f;           // share of loads that fill, 0..1
  float adSeconds = 5.0f;          // length of a placeholder ad
  float lateRewardSeconds = 0.5f;  // delay of a late reward event after the close
  std::uint32_t seed = 1;          // of the fill draws
};

// What the next show of a format does, whatever the presenter reports.
enum class ScriptedShow {
  Complete,    // rewarded, then closed
  CloseEarly,  // closed, no reward
  Fail,        // show failed, nothing on screen
  LateReward,  // closed, then rewarded a little later
};

class FakeMediationSdk : public IMediationSdk {
 public:
  explicit FakeMediationSdk(MediationSettings settings = {},
                            std::shared_ptr<IAdPresenter> presenter = nullptr);

  void Init(std::string_view appKey, const std::vector<MediationAdUnit>& adUnits) override;
  void SetAdaptersDebug(bool enabled) override;
  void ValidateIntegration() override;
  void SetUserId(std::string_view userId) override;
  void ShouldTrackNetworkState(bool track) override;
  void OnApplicationPause(bool paused) override;
  bool IsRewardedVideoAvailable() override;
  void ShowRewardedVideo() override;
  void LoadInterstitial() override;
  bool IsInterstitialReady() override;
  void ShowInterstitial() override;
  void LoadBanner(MediationBannerSize size, MediationBannerPosition position) override;
  void DisplayBanner() override;
  void HideBanner() override;
  void DestroyBanner() override;

  // Scripting. The next loads of a format fill or not in this order, before the fill rate decides.
  void ScriptLoads(MediationAdUnit unit, std::vector<bool> fills);
  void ScriptShows(MediationAdUnit unit, std::vector<ScriptedShow> outcomes);
  // Offline, loads fail (videos stay unavailable) until online again.
  void SetOnline(bool online);
  MediationSettings& Settings() { return settings; }
  IAdPresenter& Presenter() { return *presenter; }

  // Every call made by the game, in order ("Init(5c3e91fa,RewardedVideo,Interstitial,Banner)").
  const std::vector<std::string>& Calls() const { return calls; }
  int CallCount(std::string_view prefix) const;
  bool Initialized() const { return initialized; }
  bool BannerVisible() const { return bannerVisible; }
  bool BannerLoadedNow() const { return bannerLoaded; }

 private:
  bool NextFill(MediationAdUnit unit);
  std::optional<ScriptedShow> NextShow(MediationAdUnit unit);
  void LoadVideo();
  void Record(std::string call) { calls.push_back(std::move(call)); }

  MediationSettings settings;
  std::shared_ptr<IAdPresenter> presenter;
  SdkScheduler scheduler;
  std::mt19937 random;
  std::deque<bool> scriptedLoads[3];
  std::deque<ScriptedShow> scriptedShows[3];
  std::vector<std::string> calls;
  bool initialized = false;
  bool online = true;
  bool videoUnit = false;
  bool videoAvailable = false;
  bool videoLoading = false;
  bool interstitialLoading = false;
  bool interstitialReady = false;
  bool bannerLoading = false;
  bool bannerLoaded = false;
  bool bannerVisible = false;
  std::uint64_t bannerGeneration = 0;
  std::shared_ptr<int> life = std::make_shared<int>(0);  // presenter callbacks check it
};

}  // namespace engine
