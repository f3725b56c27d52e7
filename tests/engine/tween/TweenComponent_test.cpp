/*
 * Plays tween components on a scene object and checks position, playing state and the number of
 * finish notifications. The fixture sets up a linear one-second move of x from 0 to 10, so x gains
 * 1 every 6 frames. Tests start it with PlayForward or PlayReverse, advance the world, and count
 * notifications through a subscription or a bound message handler. A finish is reported on
 * reaching the end of the current direction, whichever that is.
 */
#include <gtest/gtest.h>

#include "TweenFixture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Messages.h"
#include "engine/tween/TweenAlpha.h"
#include "engine/tween/TweenPosition.h"
#include "engine/tween/TweenTargets.h"

using namespace engine;
using namespace enginetest;

namespace {

struct Receiver : Behaviour {
  int done = 0;
  std::string last;
  void OnDone(std::string arg) {
    ++done;
    last = arg;
  }
  static void RegisterMessages(MessageMap<Receiver>& m) { m.Add("OnDone", &Receiver::OnDone); }
};

struct Faded : Behaviour, ITweenAlphaTarget {
  float alpha = 1;
  float TweenAlpha() const override { return alpha; }
  void SetTweenAlpha(float v) override { alpha = v; }
};

class TweenComponentTest : public TweenTest {
 protected:
  TweenComponentTest() {
    go = GameObject::Create("Panel");
    tween = go->AddComponent<TweenPosition>();
    // Kept disabled so that nothing moves before a test starts a play itself.
    tween->SetEnabled(false);
    tween->duration = 1;
    tween->ease = Ease::Linear;
    tween->to = {10, 0, 0};
    subscription = tween->onFinished.Subscribe([this] { ++finished; });
  }
  float X() const { return go->transform().LocalPosition().x; }

  GameObject* go;
  TweenPosition* tween;
  int finished = 0;
  // Held as a member to last for the whole test. Derived members are destroyed before the base's
  // world, so it is released while the world still exists.
  Subscription subscription;
};

TEST_F(TweenComponentTest, InterruptedForwardPlayReversedEndsWhereItStartedAndNotifiesOnce) {
  tween->PlayForward();
  Frames(30);
  EXPECT_NEAR(X(), 5, 1e-3f);
  EXPECT_TRUE(tween->IsPlaying());
  // Turning round midway is not an end, so it must not notify; only the arrival at 0 counts.
  tween->PlayReverse();
  Frames(15);
  EXPECT_NEAR(X(), 2.5f, 1e-3f);
  Frames(15);
  EXPECT_FLOAT_EQ(X(), 0);
  EXPECT_FALSE(tween->IsPlaying());
  EXPECT_FALSE(tween->Enabled());
  Frames(30);
  EXPECT_EQ(finished, 1);
}

TEST_F(TweenComponentTest, CompleteJumpsToTheEndOfTheCurrentDirectionOnce) {
  tween->PlayForward();
  Frames(10);
  tween->Complete();
  EXPECT_FLOAT_EQ(X(), 10);
  EXPECT_EQ(finished, 1);
  // The play has already ended, so a second Complete must neither move nor notify.
  tween->Complete();
  Frames(5);
  EXPECT_EQ(finished, 1);
  tween->PlayReverse();
  Frames(10);
  tween->Complete();
  EXPECT_FLOAT_EQ(X(), 0);
  EXPECT_EQ(finished, 2);
}

TEST_F(TweenComponentTest, PlayFromTheFarEndStillNotifiesOnTheNextFrame) {
  tween->PlayReverse();  // already at its reverse end
  // Not raised inside PlayReverse, so a caller can finish its own work before handlers run.
  EXPECT_EQ(finished, 0);
  Frames(1);
  EXPECT_EQ(finished, 1);
  EXPECT_FLOAT_EQ(X(), 0);
}

TEST_F(TweenComponentTest, DelayWaitsOnlyWhenAPlayStartsFromAnEnd) {
  tween->delay = 0.5f;
  go->transform().SetLocalPosition({7, 0, 0});
  tween->PlayForward();
  EXPECT_FLOAT_EQ(X(), 0);  // the start shows at once
  Frames(30);
  EXPECT_FLOAT_EQ(X(), 0);
  Frames(30);
  EXPECT_NEAR(X(), 5, 1e-3f);
  // From x = 5, 6 frames of 0.1 s bring it to 4; with the delay applied again it would still be at
  // 5.
  tween->PlayReverse();  // midway: back at once
  Frames(6);
  EXPECT_NEAR(X(), 4, 1e-3f);
}

TEST_F(TweenComponentTest, RewindAndRestart) {
  tween->PlayForward();
  Frames(20);
  tween->Rewind();
  EXPECT_FLOAT_EQ(X(), 0);
  EXPECT_FALSE(tween->IsPlaying());
  tween->Restart();
  Frames(60);
  EXPECT_FLOAT_EQ(X(), 10);
  EXPECT_EQ(finished, 1);
}

TEST_F(TweenComponentTest, StylesLoopAndPingPongNeverFinish) {
  tween->style = TweenStyle::PingPong;
  tween->PlayForward();
  Frames(90);
  // 1.5 s is one full way out and half the way back.
  EXPECT_NEAR(X(), 5, 1e-3f);
  EXPECT_FALSE(tween->IsForward());
  tween->style = TweenStyle::Loop;
  tween->PlayForward();
  Frames(60);
  EXPECT_TRUE(tween->IsPlaying());
  EXPECT_EQ(finished, 0);
}

TEST_F(TweenComponentTest, IgnoresTimeScaleWhenAsked) {
  Time::SetTimeScale(0);
  tween->PlayForward();
  Frames(30);
  EXPECT_FLOAT_EQ(X(), 0);
  // Switched on during the play: the 30 frozen frames are not made up, so x reaches 5 and not 10.
  tween->ignoreTimeScale = true;
  Frames(30);
  Time::SetTimeScale(1);
  EXPECT_NEAR(X(), 5, 1e-3f);
}

TEST_F(TweenComponentTest, BoundHandlerRunsAtEachEnd) {
  GameObject* owner = GameObject::Create("Window");
  auto* receiver = owner->AddComponent<Receiver>();
  tween->onFinishedHandlers.push_back({owner, "OnDone", "step"});
  tween->PlayForward();
  Frames(60);
  tween->PlayReverse();
  Frames(60);
  EXPECT_EQ(receiver->done, 2);
  EXPECT_EQ(receiver->last, "step");
}

TEST_F(TweenComponentTest, AlphaGoesToTheAlphaTargetAndHandlersMayReplay) {
  auto* faded = go->AddComponent<Faded>();
  auto* alpha = go->AddComponent<TweenAlpha>();
  alpha->SetEnabled(false);
  alpha->from = 0;
  alpha->to = 1;
  alpha->duration = 0.5f;
  int ends = 0;
  auto s = alpha->onFinished.Subscribe([&] {
    // Replays only after the first end, or the play back would start another without stopping. The
    // component must not switch itself off after its handlers return, as that would stop the new
    // play.
    if (++ends == 1) alpha->PlayReverse();
  });
  alpha->PlayForward();
  // The target starts at 1, so 0 shows that PlayForward applies the start value at once.
  EXPECT_FLOAT_EQ(faded->alpha, 0);
  Frames(30);
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(alpha->IsPlaying());
  Frames(30);
  EXPECT_EQ(ends, 2);
  EXPECT_FLOAT_EQ(faded->alpha, 0);
}

}  // namespace
