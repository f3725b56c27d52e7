#pragma once
// The ad presenter of a windowed run: a full-screen placeholder over everything else, with the ad's
// caption, a countdown in real time and a close button the player presses. Built from UI widgets, so
// it takes the mouse and touches like any screen and can be driven headless in tests.
#include <functional>
#include <memory>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/sdk/AdPresenter.h"

namespace engine {

class Text;
class GameObject;

// The placeholder on screen; it destroys itself when closed.
class AdPlaceholder : public Behaviour {
 public:
  // Object names below the root, for tests and tools.
  static constexpr const char* kRootName = "AdPlaceholder";
  static constexpr const char* kClosePath = "AdPlaceholder/Close";
  static constexpr const char* kCountdownPath = "AdPlaceholder/Countdown";
  static constexpr const char* kCaptionPath = "AdPlaceholder/Caption";

  // Builds the placeholder in the current world; null without one.
  static AdPlaceholder* Create(const AdPresentation& ad, std::function<void(bool)> closed);

  float SecondsLeft() const;
  // Until the close button is pressed.
  bool IsOpen() const { return static_cast<bool>(closed); }
  // What the close button does: the ad leaves, watched to the end if its time is up.
  void Close();
  void Update() override;

 private:
  void Refresh();

  AdPresentation ad;
  std::function<void(bool)> closed;
  float shownAt = 0;
  Ref<Text> countdown;
  Ref<GameObject> closeButton;
};

class WindowAdPresenter : public IAdPresenter {
 public:
  void Present(const AdPresentation& ad, std::function<void(bool watchedToEnd)> closed) override;
  bool IsPresenting() const override { return current && current->IsOpen(); }
  AdPlaceholder* Current() const { return current.get(); }

 private:
  Ref<AdPlaceholder> current;
  SdkScheduler scheduler;
};

}  // namespace engine
