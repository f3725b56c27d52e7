/*
 * Runs single tweens through their life: start, delay, loops, pause, completion and kill.
 * Tweens::Float reads and writes a local through captured references, and the world's frames
 * advance it by 1/60 s each, so expected values follow from the frame count. Several tests drop
 * the returned handle, which works because the tween system keeps running tweens alive. A tween
 * that completes is then killed too and becomes inactive, while one killed early does not report
 * completion unless asked to.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TweenFixture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/tween/Tweens.h"

using namespace engine;
using namespace enginetest;

namespace {

std::shared_ptr<Tweener> FloatTo(float& value, float end, float seconds) {
  return Tweens::Float([&value] { return value; }, [&value](float v) { value = v; }, end, seconds);
}

using TweenCore = TweenTest;

TEST_F(TweenCore, LinearTweenReachesItsEndOnTheLastFrameAndNotifiesOnce) {
  float x = 0;
  int completes = 0, kills = 0, updates = 0;
  auto t = FloatTo(x, 10, 1);
  t->SetEase(Ease::Linear).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; }).OnUpdate([&] {
    ++updates;
  });
  Frames(30);
  EXPECT_NEAR(x, 5, 1e-4f);
  EXPECT_TRUE(t->IsPlaying());
  Frames(29);
  // At 59 of 60 frames the value is still short of the end; the next frame must land on it.
  EXPECT_LT(x, 10);
  Frames(1);
  EXPECT_FLOAT_EQ(x, 10);
  Frames(5);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(kills, 1);
  // One update for each of the 60 frames, the last included, and none in the five frames after the
  // end.
  EXPECT_EQ(updates, 60);
  EXPECT_FALSE(t->IsActive());
}

TEST_F(TweenCore, DefaultEaseIsOutQuad) {
  float x = 0;
  FloatTo(x, 1, 1);
  Frames(30);
  // OutQuad halfway is 1 - 0.5 * 0.5 = 0.75, where a linear tween would give 0.5.
  EXPECT_NEAR(x, 0.75f, 1e-4f);
}

TEST_F(TweenCore, DelayWaitsAndTheStartValueIsReadWhenItEnds) {
  float x = 0;
  auto t = FloatTo(x, 10, 1);
  t->SetEase(Ease::Linear).SetDelay(0.5f);
  Frames(15);
  x = 4;  // moved by someone else during the delay
  Frames(15);
  EXPECT_FLOAT_EQ(x, 4);
  Frames(30);
  // Half of the way from 4 to 10 is 7; a start read at creation would have given 5.
  EXPECT_NEAR(x, 7, 1e-4f);
  Frames(30);
  EXPECT_FLOAT_EQ(x, 10);
}

TEST_F(TweenCore, RestartLoopsReportEachLoopWithItsIndex) {
  float x = 0;
  std::vector<int> loops;
  int completes = 0;
  auto t = FloatTo(x, 1, 0.5f);
  t->SetEase(Ease::Linear).SetLoops(3).OnStepComplete([&](int i) { loops.push_back(i); }).OnComplete([&] {
    ++completes;
  });
  Frames(45);  // one and a half loops
  EXPECT_NEAR(x, 0.5f, 1e-4f);
  EXPECT_EQ(loops, std::vector<int>{0});
  Frames(45);
  EXPECT_EQ(loops, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(completes, 1);
  // After its last loop the value rests at the end and does not jump back to 0.
  EXPECT_FLOAT_EQ(x, 1);
}

TEST_F(TweenCore, YoyoComesBackAndInfiniteLoopsNeverComplete) {
  float a = 0, b = 0;
  auto yoyo = FloatTo(a, 1, 0.5f);
  yoyo->SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
  bool done = false;
  auto forever = FloatTo(b, 1, 0.5f);
  forever->SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { done = true; });
  Frames(45);
  EXPECT_NEAR(a, 0.5f, 1e-4f);  // on the way back
  Frames(15);
  EXPECT_FLOAT_EQ(a, 0);
  EXPECT_FALSE(yoyo->IsActive());
  Frames(600);
  EXPECT_TRUE(forever->IsPlaying());
  EXPECT_FALSE(done);
  forever->Complete();  // infinite: nothing to complete
  EXPECT_TRUE(forever->IsPlaying());
}

TEST_F(TweenCore, RealTimeTweensRunAtTimeScaleZeroWhileGameTimeOnesFreeze) {
  float game = 0, real = 0;
  FloatTo(game, 1, 1)->SetEase(Ease::Linear);
  FloatTo(real, 1, 1)->SetEase(Ease::Linear).SetUpdate(true);
  Time::SetTimeScale(0);
  Frames(30);
  EXPECT_FLOAT_EQ(game, 0);
  EXPECT_NEAR(real, 0.5f, 1e-4f);
  Time::SetTimeScale(2);
  // 15 frames are 0.25 s of real time but 0.5 s of game time at scale 2, so game goes from 0 to
  // 0.5 and real from 0.5 to 0.75.
  Frames(15);
  EXPECT_NEAR(game, 0.5f, 1e-4f);
  EXPECT_NEAR(real, 0.75f, 1e-4f);
  Time::SetTimeScale(1);
}

TEST_F(TweenCore, ShortcutsDieWithTheirObject) {
  GameObject* go = GameObject::Create("Mover");
  bool completed = false, killed = false;
  // No SetLink here: the shortcut ties the tween to the transform's object by itself.
  auto t = Tweens::LocalMove(go->transform(), {10, 0, 0}, 1);
  t->OnComplete([&] { completed = true; }).OnKill([&] { killed = true; });
  Frames(10);
  Destroy(go);
  Frames(2);
  EXPECT_FALSE(t->IsActive());
  EXPECT_TRUE(killed);
  EXPECT_FALSE(completed);
}

TEST_F(TweenCore, LinkCanKillOnDisable) {
  GameObject* go = GameObject::Create("Blinker");
  auto t = Tweens::Scale(go->transform(), 2, 1);
  t->SetLink(go, LinkBehaviour::KillOnDisable);
  Frames(5);
  go->SetActive(false);
  Frames(1);
  EXPECT_FALSE(t->IsActive());
}

TEST_F(TweenCore, KillByTargetCanCompleteAndFirstTheValueJumps) {
  GameObject* go = GameObject::Create("Target");
  Transform& tr = go->transform();
  auto a = Tweens::LocalMove(tr, {4, 0, 0}, 1);
  auto other = Tweens::Scale(GameObject::Create("Other")->transform(), 3, 1);
  Frames(1);
  EXPECT_TRUE(Tweens::IsTweening(&tr));
  // The transform's address is the key. The flag asks for completion, so the position goes
  // straight to the end after a single frame, and the result counts the tweens killed.
  EXPECT_EQ(Tweens::Kill(&tr, true), 1);
  EXPECT_EQ(tr.LocalPosition(), (Vector3{4, 0, 0}));
  EXPECT_FALSE(Tweens::IsTweening(&tr));
  EXPECT_TRUE(other->IsActive());
}

TEST_F(TweenCore, PauseHoldsAndPlayResumes) {
  float x = 0;
  auto t = FloatTo(x, 1, 1);
  t->SetEase(Ease::Linear);
  Frames(15);
  t->Pause();
  EXPECT_FALSE(t->IsPlaying());
  EXPECT_TRUE(t->IsActive());
  Frames(30);
  EXPECT_NEAR(x, 0.25f, 1e-4f);
  t->Play();
  Frames(15);
  EXPECT_NEAR(x, 0.5f, 1e-4f);
}

TEST_F(TweenCore, CallbackMayKillItselfAndMakeNewTweens) {
  float x = 0, y = 0;
  std::shared_ptr<Tweener> t = FloatTo(x, 1, 1);
  t->OnUpdate([&] {
    // With OutQuad, x first passes 0.1 on the fourth frame, at about 0.129. The kill and the new
    // tween both happen while the tweens are being updated, so that pass has to cope with changes
    // to its own list.
    if (x > 0.1f && t->IsActive()) {
      t->Kill();
      FloatTo(y, 1, 0.1f);
    }
  });
  Frames(60);
  EXPECT_FLOAT_EQ(y, 1);
  EXPECT_LT(x, 0.5f);
}

TEST_F(TweenCore, DelayedCallRunsOnce) {
  int calls = 0;
  Tweens::DelayedCall(0.5f, [&] { ++calls; });
  // 29 frames are 0.483 s, so the call is not due yet.
  Frames(29);
  EXPECT_EQ(calls, 0);
  Frames(5);
  EXPECT_EQ(calls, 1);
}

}  // namespace
