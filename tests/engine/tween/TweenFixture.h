#pragma once
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/scene/World.h"

namespace enginetest {

// A world past its first (zero-length) frame, so each later frame is exactly 1/60 s.
class TweenTest : public ::testing::Test {
 protected:
  TweenTest() {
    engine::Log::SetConsole(false);
    world.Frame();
  }
  ~TweenTest() override { engine::Log::SetConsole(true); }
  void Frames(int n) { world.RunFrames(n); }

  engine::World world;
};

}  // namespace enginetest
