/*
 * Counts Update calls and divides them by the real time they took, so the label shows an average
 * that changes once per interval.
 */
#include "game/ui/menu/FPSCounter.h"

#include <cmath>

#include "engine/base/Format.h"
#include "engine/render/Screen.h"
#include "engine/scene/Time.h"
#include "engine/ui/GUI.h"

void FPSCounter::Start() { _lastShowTime = engine::Time::RealtimeSinceStartup(); }

void FPSCounter::Update() {
  _frameCount += 1;
  float now = engine::Time::RealtimeSinceStartup();
  float passed = now - _lastShowTime;
  // The second test avoids dividing by zero when the interval is 0.
  if (passed >= _updateInterval && passed > 0) {
    _fps = _frameCount / passed;
    _frameCount = 0;
    _lastShowTime = now;
  }
}

void FPSCounter::OnGUI() {
  float height = static_cast<float>(engine::Screen::Height());
  engine::GUI::Label(engine::Rect{10, height - 30, 50, 20}, engine::Format("FPS:{0}", std::lround(_fps)));
}
