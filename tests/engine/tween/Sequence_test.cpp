/*
 * Drives sequences frame by frame and compares the values with a timeline worked out by hand. Each
 * frame is 1/60 s, so 15 frames are 0.25 s and 90 frames are 1.5 s. The child tweens are linear,
 * which makes a value equal to the share of its time that has passed. The tests write into local
 * variables through captured references, so those locals have to outlive the tweens' last update.
 */
#include <gtest/gtest.h>

#include <vector>

#include "TweenFixture.h"
#include "engine/tween/Tweens.h"

using namespace engine;
using namespace enginetest;

namespace {

Tweener& Linear(float& value, float end, float seconds) {
  auto t = Tweens::Float([&value] { return value; }, [&value](float v) { value = v; }, end, seconds);
  t->SetEase(Ease::Linear);
  // The local handle ends here, so the reference stays valid only because the tween system holds
  // the tween as well.
  return *t;
}

using SequenceTest = TweenTest;

TEST_F(SequenceTest, AppendJoinInsertAndCallbacksKeepTheirTimes) {
  float a = 0, b = 0, c = 0, d = 0;
  std::vector<int> callbackFrames;
  int completes = 0;
  int frame = 0;
  auto s = Tweens::NewSequence();
  // The timeline in seconds: a 0 to 1, b 0 to 0.5, a gap to 1.5, the callback at 1.5, c 1.5 to
  // 2.5, and d 0.25 to 0.75. Insert takes an absolute time and leaves the end at 2.5.
  s->Append(Linear(a, 1, 1))
      .Join(Linear(b, 1, 0.5f))
      .AppendInterval(0.5f)
      .AppendCallback([&] { callbackFrames.push_back(frame); })
      .Append(Linear(c, 1, 1))
      .Insert(0.25f, Linear(d, 1, 0.5f));
  s->OnComplete([&] { ++completes; });
  EXPECT_FLOAT_EQ(s->Duration(), 2.5f);
  auto run = [&](int n) {
    for (int i = 0; i < n; ++i) {
      ++frame;
      world.Frame();
    }
  };
  run(15);
  EXPECT_NEAR(a, 0.25f, 1e-4f);
  EXPECT_NEAR(b, 0.5f, 1e-4f);
  EXPECT_FLOAT_EQ(d, 0);
  run(30);
  EXPECT_NEAR(a, 0.75f, 1e-4f);
  EXPECT_FLOAT_EQ(b, 1);
  EXPECT_FLOAT_EQ(d, 1);
  run(45);
  EXPECT_EQ(callbackFrames, std::vector<int>{90});
  EXPECT_FLOAT_EQ(c, 0);
  run(30);
  EXPECT_NEAR(c, 0.5f, 1e-4f);
  run(30);
  EXPECT_FLOAT_EQ(c, 1);
  EXPECT_EQ(completes, 1);
  run(10);
  EXPECT_EQ(callbackFrames.size(), 1u);
  EXPECT_FALSE(s->IsActive());
}

TEST_F(SequenceTest, ConsecutiveTweensOfOneValueChain) {
  float x = 0;
  auto s = Tweens::NewSequence();
  s->Append(Linear(x, 5, 1)).Append(Linear(x, 10, 1));
  Frames(90);
  // The second tween reads its start when its turn comes: 5 + (10 - 5) * 0.5 = 7.5. Read at
  // Append, it would start from 0 and give 5.
  EXPECT_NEAR(x, 7.5f, 1e-4f);
}

TEST_F(SequenceTest, PrependIntervalShiftsEverything) {
  float x = 0;
  int calls = 0;
  auto s = Tweens::NewSequence();
  s->Append(Linear(x, 1, 1)).InsertCallback(0, [&] { ++calls; }).PrependInterval(0.5f);
  // 29 frames are 0.483 s, just short of the interval, so even the callback inserted at 0 has to
  // wait.
  Frames(29);
  EXPECT_FLOAT_EQ(x, 0);
  EXPECT_EQ(calls, 0);
  Frames(31);
  EXPECT_NEAR(x, 0.5f, 1e-4f);
  EXPECT_EQ(calls, 1);
}

TEST_F(SequenceTest, RestartLoopsReplayChildrenAndCallbacks) {
  float x = 0;
  int calls = 0;
  std::vector<int> loops;
  auto s = Tweens::NewSequence();
  s->Append(Linear(x, 1, 0.5f)).AppendCallback([&] { ++calls; });
  s->SetLoops(3).OnStepComplete([&](int i) { loops.push_back(i); });
  Frames(45);
  EXPECT_NEAR(x, 0.5f, 1e-4f);
  EXPECT_EQ(calls, 1);
  Frames(45);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(loops, (std::vector<int>{0, 1, 2}));
  EXPECT_FLOAT_EQ(x, 1);
}

TEST_F(SequenceTest, YoyoSequencePlaysBackToTheStart) {
  float x = 0, y = 0;
  auto s = Tweens::NewSequence();
  s->Append(Linear(x, 1, 0.5f)).Append(Linear(y, 1, 0.5f)).SetLoops(2, LoopType::Yoyo);
  // 1.25 s is 0.25 s into the way back, or 0.75 s on the forward timeline, where y is half done.
  Frames(75);  // back through y
  EXPECT_FLOAT_EQ(x, 1);
  EXPECT_NEAR(y, 0.5f, 1e-4f);
  Frames(45);
  EXPECT_FLOAT_EQ(x, 0);
  EXPECT_FLOAT_EQ(y, 0);
}

TEST_F(SequenceTest, RealTimeSequenceAndKillStopsChildren) {
  float x = 0;
  bool childKilled = false;
  auto child = Tweens::Float([&] { return x; }, [&](float v) { x = v; }, 1, 1);
  child->SetEase(Ease::Linear).OnKill([&] { childKilled = true; });
  auto s = Tweens::NewSequence();
  s->Append(child).SetUpdate(true);
  // The child never asked for real time; it moves because the sequence's clock drives it.
  Time::SetTimeScale(0);
  Frames(30);
  EXPECT_NEAR(x, 0.5f, 1e-4f);
  s->Kill();
  Frames(30);
  Time::SetTimeScale(1);
  EXPECT_NEAR(x, 0.5f, 1e-4f);
  EXPECT_TRUE(childKilled);
}

}  // namespace
