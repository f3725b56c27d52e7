#pragma once
// The app-open ads stand-in: loads take a configurable time and fill per ad unit, a shown ad goes to a
// presenter; tests script fills and presentation failures and count the loads.
#include <deque>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/sdk/AdPresenter.h"
#include "engine/sdk/AppOpenAdSdk.h"
#include "engine/sdk/SdkScheduler.h"

namespace engine {

struct AppOpenAdSettings {
  float loadSeconds = 1.0f;
  float fillRate = 1.0f;
  float adSeconds = 5.0f;
  std::uint32_t seed = 1;
};

class FakeAppOpenAdSdk : public IAppOpenAdSdk {
 public:
  explicit FakeAppOpenAdSdk(AppOpenAdSettings settings = {},
                            std::shared_ptr<IAdPresenter> presenter = nullptr);

  void Initialize(std::function<void()> completed) override;
  void Load(std::string_view adUnitId, ScreenOrientation orientation, LoadCallback callback) override;

  // The next loads of a unit fill or not in this order, before the fill rate decides.
  void ScriptLoads(const std::string& adUnitId, std::vector<bool> fills);
  // The next shows (of any unit) fail to present.
  void ScriptPresentFailures(int count) { presentFailures += count; }
  AppOpenAdSettings& Settings() { return settings; }
  IAdPresenter& Presenter() { return *presenter; }
  bool Initialized() const { return initialized; }
  int LoadCount(const std::string& adUnitId) const;
  int ShowCount() const { return shows; }

 private:
  class Ad;
  bool NextFill(const std::string& adUnitId);

  AppOpenAdSettings settings;
  std::shared_ptr<IAdPresenter> presenter;
  SdkScheduler scheduler;
  std::mt19937 random;
  std::map<std::string, std::deque<bool>> scripted;
  std::map<std::string, int> loads;
  int presentFailures = 0;
  int shows = 0;
  bool initialized = false;
  std::shared_ptr<int> life = std::make_shared<int>(0);
};

}  // namespace engine
