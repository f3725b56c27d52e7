#pragma once
// The first scene's start: after 2 s it creates the application object, gives cross-promotion up to
// 30 s to load its manifest and an app-open ad its time on screen, then opens the home screen (or goes
// straight to a level asked for on the command line).
#include "engine/base/Event.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Routine.h"

class Splash : public engine::Behaviour {
 public:
  static constexpr float StartDelay = 2.0f;              // seconds of game time
  static constexpr float CrosspromotionTimeout = 30.0f;  // seconds of game time
  static constexpr float AdCheckDelay = 0.1f;            // seconds before the ad is asked about

  void Start() override;
  void OnDisable() override;

  // Whether the menu step has begun (it runs at most once).
  bool MenuStepStarted() const { return menuStepStarted; }

  template <class V>
  void Fields(V&) {}

 private:
  engine::Routine StartSequence();
  engine::Routine WaitCrosspromotion();
  engine::Routine MenuStep();
  void OnCrosspromotionLoaded();
  void StartMenuStep();
  // A level asked for on the command line instead of the menus; false when there is none.
  bool StartRequestedLevel();

  engine::RoutineHandle waitCrosspromotionCo;
  engine::Subscription crosspromotionLoaded;
  bool menuStepStarted = false;
};
