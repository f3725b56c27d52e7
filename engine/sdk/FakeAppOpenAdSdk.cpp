/*
 * Start-up and load callbacks are queued on the scheduler instead of running inside the call. A
 * load that fills hands out an Ad with a reference to the SDK and a weak token of its life, so an
 * ad kept after the SDK is gone turns Show into a no-op. A successful show queues the opening
 * events and leaves the closing to the presenter.
 */
#include "engine/sdk/FakeAppOpenAdSdk.h"

#include <utility>

namespace engine {

class FakeAppOpenAdSdk::Ad : public IAppOpenAd, public std::enable_shared_from_this<Ad> {
 public:
  Ad(FakeAppOpenAdSdk& sdk, std::weak_ptr<int> sdkAlive) : sdk(sdk), sdkAlive(std::move(sdkAlive)) {}

  void Show() override {
    if (sdkAlive.expired()) return;
    auto self = shared_from_this();
    if (shown || destroyed) {
      sdk.scheduler.After(0, [self] { self->FailedToPresent("The ad was already shown."); });
      return;
    }
    // Set before the scripted failure is checked, so an ad that failed to present is used up too.
    shown = true;
    ++sdk.shows;
    if (sdk.presentFailures > 0) {
      --sdk.presentFailures;
      sdk.scheduler.After(0, [self] { self->FailedToPresent("Scripted presentation failure."); });
      return;
    }
    sdk.scheduler.After(0, [self] {
      self->Presented();
      self->ImpressionRecorded();
      self->Paid(AdValue{1000, "USD"});
    });
    // The presenter is shared and may outlive the SDK, hence the token check.
    sdk.presenter->Present({"App open", sdk.settings.adSeconds, false}, [self, alive = sdkAlive](bool) {
      if (!alive.expired()) self->Dismissed();
    });
  }
  void Destroy() override { destroyed = true; }

 private:
  FakeAppOpenAdSdk& sdk;
  std::weak_ptr<int> sdkAlive;
  bool shown = false;
  bool destroyed = false;
};

FakeAppOpenAdSdk::FakeAppOpenAdSdk(AppOpenAdSettings settings, std::shared_ptr<IAdPresenter> presenter)
    : settings(settings),
      presenter(presenter ? std::move(presenter) : std::make_shared<HeadlessAdPresenter>()),
      random(settings.seed) {}

void FakeAppOpenAdSdk::Initialize(std::function<void()> completed) {
  initialized = true;
  scheduler.After(0, [completed = std::move(completed)] {
    if (completed) completed();
  });
}

void FakeAppOpenAdSdk::ScriptLoads(const std::string& adUnitId, std::vector<bool> fills) {
  for (bool f : fills) scripted[adUnitId].push_back(f);
}

int FakeAppOpenAdSdk::LoadCount(const std::string& adUnitId) const {
  auto it = loads.find(adUnitId);
  return it == loads.end() ? 0 : it->second;
}

bool FakeAppOpenAdSdk::NextFill(const std::string& adUnitId) {
  auto& script = scripted[adUnitId];
  if (!script.empty()) {
    bool fill = script.front();
    script.pop_front();
    return fill;
  }
  // Reached once the script runs out; a rate of 0.25 fills about one load in four.
  return std::uniform_real_distribution<float>(0.0f, 1.0f)(random) < settings.fillRate;
}

void FakeAppOpenAdSdk::Load(std::string_view adUnitId, ScreenOrientation, LoadCallback callback) {
  std::string unit(adUnitId);
  ++loads[unit];
  // The fill is decided when the delay ends, so results scripted after the call still count.
  scheduler.After(settings.loadSeconds, [this, unit, callback = std::move(callback)] {
    if (!callback) return;
    if (NextFill(unit))
      callback(std::make_shared<Ad>(*this, life), {});
    else
      callback(nullptr, "No fill.");
  });
}

}  // namespace engine
