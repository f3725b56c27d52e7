#pragma once
// How a stand-in ad reaches the screen. The SDK stand-ins hand every full-screen ad to a presenter:
// the headless one keeps it "on screen" for its time and closes it by itself; a windowed one may draw a
// placeholder with a countdown and a close button.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/sdk/SdkScheduler.h"

namespace engine {

struct AdPresentation {
  std::string format;         // "Rewarded video", "Interstitial", "App open": the placeholder's caption
  float seconds = 5;          // length of the ad; a rewarded video is earned only when watched to the end
  bool closableEarly = true;  // the close button shows from the start (else after the countdown)
};

class IAdPresenter {
 public:
  virtual ~IAdPresenter() = default;
  // Puts the ad on screen; `closed(watchedToEnd)` runs once, on the main thread, when it leaves.
  // A second ad while one is on screen is closed at once with false.
  virtual void Present(const AdPresentation& ad, std::function<void(bool watchedToEnd)> closed) = 0;
  virtual bool IsPresenting() const = 0;
};

// No window: the ad stays for its seconds (or the configured override) and closes watched to the end.
class HeadlessAdPresenter : public IAdPresenter {
 public:
  void Present(const AdPresentation& ad, std::function<void(bool watchedToEnd)> closed) override;
  bool IsPresenting() const override { return static_cast<bool>(pending); }

  // Replaces every ad's length (tests: 0 closes on the next frame).
  void SetSecondsOverride(std::optional<float> seconds) { secondsOverride = seconds; }
  // Closes the ad on screen now, as the player's close button would (false: before the end).
  void CloseNow(bool watchedToEnd);
  int PresentedCount() const { return presented; }
  const AdPresentation& Last() const { return last; }

 private:
  std::optional<float> secondsOverride;
  std::function<void(bool)> pending;
  std::uint64_t generation = 0;
  int presented = 0;
  AdPresentation last;
  SdkScheduler scheduler;
};

}  // namespace engine
