#pragma once
// The mobile ads SDK as the app-open ads use it: start-up, a load by ad unit id and screen orientation,
// and a loaded ad that is shown once and reports its full-screen events on the main thread.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/base/Event.h"

namespace engine {

enum class ScreenOrientation { Portrait, Landscape };

struct AdValue {
  long long valueMicros = 0;
  std::string currencyCode;
};

class IAppOpenAd {
 public:
  virtual ~IAppOpenAd() = default;
  // Presented, impression recorded and paid come first, dismissed when the ad leaves the screen;
  // failed to present instead of all of them.
  virtual void Show() = 0;
  virtual void Destroy() = 0;

  Event<> Presented;
  Event<> ImpressionRecorded;
  Event<AdValue> Paid;
  Event<> Dismissed;
  Event<std::string> FailedToPresent;
};

class IAppOpenAdSdk {
 public:
  virtual ~IAppOpenAdSdk() = default;
  using LoadCallback = std::function<void(std::shared_ptr<IAppOpenAd> ad, const std::string& error)>;

  virtual void Initialize(std::function<void()> completed) = 0;
  // Exactly one of ad and error is set in the callback.
  virtual void Load(std::string_view adUnitId, ScreenOrientation orientation, LoadCallback callback) = 0;
};

}  // namespace engine
