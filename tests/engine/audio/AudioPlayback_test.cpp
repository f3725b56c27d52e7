/*
 * Runs sources through a world and an audio system whose null output records what is mixed, then
 * compares the recorded samples with values worked out by hand. In the fixture tests a source is
 * set up, frames are run, and the capture is read back by sample index. Since a frame mixes
 * exactly 800 samples, an index is also a precise time, and start, end and gain can be checked to
 * the sample. The mixer pool tests at the end drive AudioMixer directly, with no world around it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSettings.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

constexpr int kRate = 48000;
constexpr int kFrame = kRate / 60;  // 800 samples mixed per 1/60 s frame

// With every sample at 1, the captured value is the gain itself, and the first and last nonzero
// samples mark exactly where the clip began and ended.
std::unique_ptr<AudioClip> Constant(int frames, float value = 1, int rate = kRate) {
  return std::make_unique<AudioClip>("dc", std::vector<float>(static_cast<size_t>(frames), value), 1, rate);
}
// Sample i holds i / frames.
std::unique_ptr<AudioClip> Ramp(int frames, int rate = kRate) {
  // On a ramp the captured value tells the clip position: 0.2 from Ramp(1000) means sample 200.
  // Sample 0 is silent, so a search for the first nonzero sample misses it.
  std::vector<float> d(static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i)
    d[static_cast<size_t>(i)] = static_cast<float>(i) / static_cast<float>(frames);
  return std::make_unique<AudioClip>("ramp", std::move(d), 1, rate);
}

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsole(false);
    audio.Null()->SetCapture(true);
    world.Frame();  // the first frame has no delta and mixes nothing
  }
  void TearDown() override {
    // Listener volume and pause are static, so a value left by one test would change the gains
    // seen by the next.
    AudioListener::SetVolume(1);
    AudioListener::SetPause(false);
    Log::SetConsole(true);
  }
  // The object is inactive while it is being set up, so activation finds the clip and the
  // play-on-awake flag already in place. The clip is passed as a raw pointer and stays owned by
  // the test, which must keep it alive while the source uses it.
  AudioSource* Source(AudioClip* clip, bool playOnAwake = false) {
    GameObject* go = GameObject::Create("Source");
    go->SetActive(false);
    auto* s = go->AddComponent<AudioSource>();
    s->SetPlayOnAwake(playOnAwake);
    s->SetClip(clip);
    go->SetActive(true);
    return s;
  }
  const std::vector<float>& Out() { return audio.Null()->Captured(); }
  // The capture interleaves left and right, so frame n is at 2n and 2n + 1. Using at() makes a
  // frame that was not captured throw instead of reading past the end.
  float Left(size_t frame) { return Out().at(2 * frame); }
  float Right(size_t frame) { return Out().at(2 * frame + 1); }
  // Index of the first frame whose left sample is not zero, or -1.
  long FirstSound() {
    // Indices count from the last ClearCapture, not from the start of the DSP clock.
    for (size_t i = 0; i < Out().size() / 2; ++i)
      if (Left(i) != 0) return static_cast<long>(i);
    return -1;
  }
  long LastSound() {
    // The test comes before the decrement, so the unsigned index reaches 0 and stops there, also
    // when the capture is empty.
    for (size_t i = Out().size() / 2; i-- > 0;)
      if (Left(i) != 0) return static_cast<long>(i);
    return -1;
  }

  // Declared before the audio system, which is built from it, so the world is also destroyed after
  // it.
  World world;
  AudioSystem audio{world};
};

TEST_F(AudioTest, TheDspClockFollowsTheFramesExactly) {
  EXPECT_EQ(audio.SampleRate(), kRate);
  EXPECT_EQ(AudioSettings::OutputSampleRate(), kRate);
  EXPECT_EQ(AudioSettings::DspTime(), 0.0);
  // 60 frames of 800 samples are 48000, exactly one second at this rate; the capture holds twice
  // as many floats, for two channels.
  world.RunFrames(60);
  EXPECT_EQ(audio.Mixer().SamplesMixed(), 60 * kFrame);
  EXPECT_DOUBLE_EQ(AudioSettings::DspTime(), 1.0);
  EXPECT_EQ(Out().size(), static_cast<size_t>(2 * 60 * kFrame));
}

TEST_F(AudioTest, AScheduledClipStartsAndEndsAtTheRoundedSample) {
  auto clip = Constant(kRate);
  struct Case {
    double start;
    double end;
  };
  // The odd times fall between samples: 0.0123456 s is 592.59 samples and rounds up to 593,
  // 0.01234 s is 592.32 and rounds down to 592, and 0.0599999 s is 2879.995 and becomes 2880.
  const Case cases[] = {{0.0, 0.001}, {0.01234, 0.02}, {0.0123456, 0.0400001}, {0.05, 0.0599999}};
  for (const auto& c : cases) {
    // A fresh world and system for each case put the DSP clock back at zero, so the scheduled
    // times can be compared directly with capture indices. Source is expected to create its object
    // in this newer world.
    World w;
    AudioSystem a(w);
    a.Null()->SetCapture(true);
    auto* s = Source(clip.get());
    s->PlayScheduled(c.start);
    s->SetScheduledEndTime(c.end);
    EXPECT_TRUE(s->IsPlaying()) << "scheduled counts as playing";
    // The first of these frames mixes nothing, so seven blocks give 5600 samples, well past the
    // latest end at 2880.
    w.RunFrames(8);
    const auto& out = a.Null()->Captured();
    long first = -1, last = -1;
    for (size_t i = 0; i < out.size() / 2; ++i)
      if (out[2 * i] != 0) {
        if (first < 0) first = static_cast<long>(i);
        last = static_cast<long>(i);
      }
    EXPECT_EQ(first, std::lround(c.start * kRate)) << c.start;
    // The end is exclusive: an end at 0.001 s is sample 48, so 47 is the last one heard.
    EXPECT_EQ(last + 1, std::lround(c.end * kRate)) << c.end;
    EXPECT_FALSE(s->IsPlaying());
  }
}

TEST_F(AudioTest, PlayStartsAtTheCurrentDspTimeAndPlayDelayedLater) {
  auto clip = Constant(100);
  // Moves the clock to sample 1600 first, so that starting now and starting at zero give different
  // results.
  world.RunFrames(2);
  auto* s = Source(clip.get());
  s->Play();
  world.RunFrames(2);
  EXPECT_EQ(FirstSound(), 2 * kFrame);
  EXPECT_EQ(LastSound(), 2 * kFrame + 99) << "a 100-frame clip";
  audio.Null()->ClearCapture();
  // Clearing the capture restarts its indices while the mixer's clock runs on, hence the base. The
  // 0.01 s delay then shows up as index 480.
  const int64_t base = audio.Mixer().SamplesMixed();
  s->PlayDelayed(0.01f);
  world.RunFrames(2);
  EXPECT_EQ(FirstSound(), 480);
  EXPECT_EQ(audio.Mixer().SamplesMixed() - base, 2 * kFrame);
}

TEST_F(AudioTest, SpatialGainsMatchHandComputedValues) {
  const float c = std::cos(std::numbers::pi_v<float> / 4);
  struct Case {
    const char* name;
    Vector3 at;
    float yaw;  // the listener's
    AudioRolloffMode mode;
    float blend;
    float left;
    float right;
  };
  // Logarithmic gain is min / distance with the distance held at max: 1/2 at 2 m, 1/4 at 4 m, 1/5
  // at 9 m. Linear at 3 m is (5 - 3) / (5 - 1) = 0.5. A source straight ahead gives each ear cos
  // 45°. Blend mixes with the 2D gain of 1, so half blend at 2 m on the right gives (1 + 0) / 2 on
  // the left and (1 + 0.5) / 2 on the right.
  const Case cases[] = {
      {"2D ignores place", {30, 0, 0}, 0, AudioRolloffMode::Logarithmic, 0, 1, 1},
      {"right at 2 m, log", {2, 0, 0}, 0, AudioRolloffMode::Logarithmic, 1, 0, 0.5f},
      {"ahead at 4 m, log", {0, 0, 4}, 0, AudioRolloffMode::Logarithmic, 1, 0.25f * c, 0.25f * c},
      {"left at 3 m, linear 1..5", {-3, 0, 0}, 0, AudioRolloffMode::Linear, 1, 0.5f, 0},
      {"beyond max, linear", {0, 0, 9}, 0, AudioRolloffMode::Linear, 1, 0, 0},
      {"beyond max, log holds", {0, 0, 9}, 0, AudioRolloffMode::Logarithmic, 1, 0.2f * c, 0.2f * c},
      {"inside min", {0.5f, 0, 0}, 0, AudioRolloffMode::Logarithmic, 1, 0, 1},
      {"listener turned right: -z is on its right",
       {0, 0, -2},
       90,
       AudioRolloffMode::Logarithmic,
       1,
       0,
       0.5f},
      {"half blend", {2, 0, 0}, 0, AudioRolloffMode::Logarithmic, 0.5f, 0.5f, 0.75f},
  };
  auto clip = Constant(kRate);
  for (const auto& k : cases) {
    World w;
    AudioSystem a(w);
    a.Null()->SetCapture(true);
    GameObject* ears = GameObject::Create("Ears");
    ears->AddComponent<AudioListener>();
    ears->transform().SetRotation(Quaternion::Euler(0, k.yaw, 0));
    auto* s = Source(clip.get());
    s->SetSpatialBlend(k.blend);
    s->SetRolloffMode(k.mode);
    s->SetMinDistance(1);
    s->SetMaxDistance(5);
    s->transform().SetPosition(k.at);
    s->Play();
    w.RunFrames(2);
    const auto& out = a.Null()->Captured();
    ASSERT_GE(out.size(), 200u);
    // Floats 100 and 101 are frame 50 of the first mixed block, so the full gain must be there
    // from the start and not glide up from silence.
    EXPECT_NEAR(out[100], k.left, 1e-5f) << k.name;
    EXPECT_NEAR(out[101], k.right, 1e-5f) << k.name;
  }
}

TEST_F(AudioTest, AMovingSourceIsFollowedOnceAFrame) {
  auto clip = Constant(kRate);
  GameObject::Create("Ears")->AddComponent<AudioListener>();
  auto* s = Source(clip.get());
  s->SetSpatialBlend(1);
  s->transform().SetPosition({2, 0, 0});
  s->Play();
  world.Frame();
  // The first block plays at 2 m on the right. The move is picked up by the next block, whose last
  // sample must have arrived at 1/4 on the left and nothing on the right.
  s->transform().SetPosition({-4, 0, 0});
  world.RunFrames(2);
  EXPECT_NEAR(Right(kFrame - 1), 0.5f, 1e-5f);
  EXPECT_NEAR(Left(2 * kFrame - 1), 0.25f, 1e-5f) << "the gain glides over one block";
  EXPECT_NEAR(Right(2 * kFrame - 1), 0.0f, 1e-5f);
}

TEST_F(AudioTest, PitchResamplesLinearly) {
  auto ramp = Ramp(1000);
  auto* s = Source(ramp.get());
  // Each output sample moves half a clip sample: output 1 reads position 0.5, which is 0.0005, and
  // output 401 reads 200.5, which is 0.2005.
  s->SetPitch(0.5f);
  s->Play();
  world.RunFrames(2);
  EXPECT_NEAR(Left(1), 0.0005f, 1e-6f) << "halfway between samples 0 and 1";
  EXPECT_NEAR(Left(401), 0.2005f, 1e-6f);

  audio.Null()->ClearCapture();
  auto slow = Ramp(1000, kRate / 2);  // a 24 kHz clip plays at half speed per output sample
  s->SetPitch(1);
  // The first sound has only reached sample 800 of 1000, so the check below also needs it to be
  // gone once the new clip plays.
  s->SetClip(slow.get());
  s->Play();
  world.Frame();
  EXPECT_NEAR(Left(3), 0.0015f, 1e-6f);

  audio.Null()->ClearCapture();
  s->SetClip(ramp.get());
  s->SetPitch(2);
  s->Play();
  world.Frame();
  // Output 499 reads clip sample 998, and output 500 would be at 1000, the end.
  EXPECT_EQ(LastSound(), 499) << "double speed ends in half the samples";
  EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioTest, LoopsWrapAndKeepPlaying) {
  auto ramp = Ramp(100);
  auto* s = Source(ramp.get());
  s->SetLoop(true);
  s->Play();
  world.RunFrames(3);
  // Output 150 is sample 50 of the second pass, and 1299 is sample 99, the last before a wrap.
  EXPECT_NEAR(Left(150), 0.5f, 1e-6f);
  EXPECT_NEAR(Left(1299), 0.99f, 1e-6f);
  EXPECT_TRUE(s->IsPlaying());
  EXPECT_EQ(s->TimeSamples(), (2 * kFrame) % 100);
  s->SetLoop(false);
  world.Frame();
  EXPECT_FALSE(s->IsPlaying()) << "ends at the end of the pass once looping is off";
}

TEST_F(AudioTest, OneShotsMixOverTheClipAndStopEndsThem) {
  auto clip = Constant(kRate, 0.25f);
  auto shot = Constant(100, 0.5f);
  auto* s = Source(clip.get());
  s->Play();
  s->PlayOneShot(shot.get(), 0.5f);
  s->PlayOneShot(shot.get());
  world.Frame();
  // The clip gives 0.25, the first one-shot 0.5 * 0.5 and the second 0.5, so the one-shots overlap
  // instead of replacing each other.
  EXPECT_NEAR(Left(10), 0.25f + 0.25f + 0.5f, 1e-6f);
  EXPECT_NEAR(Left(200), 0.25f, 1e-6f) << "one-shots end with their clip";
  s->Stop();
  s->PlayOneShot(shot.get());
  EXPECT_FALSE(s->IsPlaying()) << "one-shots are not the clip";
  s->Stop();
  audio.Null()->ClearCapture();
  world.Frame();
  EXPECT_EQ(LastSound(), -1);
  // Silence alone would not prove that the voices were given back, so the count is checked as
  // well.
  EXPECT_EQ(audio.Mixer().ActiveVoices(), 0);
}

TEST_F(AudioTest, PauseHoldsThePlaceAndStopRewinds) {
  auto ramp = Ramp(kRate);
  auto* s = Source(ramp.get());
  s->Play();
  world.Frame();
  s->Pause();
  EXPECT_FALSE(s->IsPlaying());
  float held = s->Time();
  EXPECT_FLOAT_EQ(held, static_cast<float>(kFrame) / kRate);
  audio.Null()->ClearCapture();
  world.RunFrames(3);
  EXPECT_EQ(LastSound(), -1);
  EXPECT_FLOAT_EQ(s->Time(), held);
  s->UnPause();
  audio.Null()->ClearCapture();
  world.Frame();
  // Neighbouring samples of this ramp differ by about 2e-5, so the tolerance of 1e-6 catches a
  // resume that is off by a single sample.
  EXPECT_NEAR(Left(0), static_cast<float>(kFrame) / kRate, 1e-6f) << "resumes where it stopped";
  s->Stop();
  EXPECT_EQ(s->Time(), 0.0f);
  EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioTest, TimeCanBeSetBeforeAndDuringPlayAndResetsAtTheEnd) {
  auto ramp = Ramp(kRate);
  auto* s = Source(ramp.get());
  s->SetTime(0.5f);
  EXPECT_EQ(s->TimeSamples(), kRate / 2);
  s->Play();
  world.Frame();
  EXPECT_NEAR(Left(0), 0.5f, 1e-6f);
  // Ten samples are left, so the next block of 800 runs off the end, which must also set the time
  // back to zero.
  s->SetTimeSamples(kRate - 10);
  world.Frame();
  EXPECT_FALSE(s->IsPlaying()) << "ran off the end";
  EXPECT_EQ(s->Time(), 0.0f);
}

TEST_F(AudioTest, MuteVolumeAndTheListenersVolumeAndPause) {
  auto clip = Constant(kRate);
  auto* s = Source(clip.get());
  s->SetVolume(0.5f);
  s->Play();
  world.Frame();
  EXPECT_FLOAT_EQ(Left(5), 0.5f);
  AudioListener::SetVolume(0.5f);
  s->SetMute(true);
  world.Frame();
  // Gain changes glide over a block, so the checks after a change read the last sample of the
  // block, where the new gain has been reached.
  EXPECT_FLOAT_EQ(Left(2 * kFrame - 1), 0.0f);
  EXPECT_TRUE(s->IsPlaying()) << "muted sources go on";
  s->SetMute(false);
  world.Frame();
  // Source and listener volume multiply: 0.5 * 0.5.
  EXPECT_FLOAT_EQ(Left(3 * kFrame - 1), 0.25f);
  AudioListener::SetPause(true);
  float t = s->Time();
  world.Frame();
  EXPECT_FLOAT_EQ(Left(4 * kFrame - 1), 0.0f);
  EXPECT_FLOAT_EQ(s->Time(), t);
  EXPECT_EQ(audio.Mixer().SamplesMixed(), 4 * kFrame) << "the DSP clock runs on";
}

TEST_F(AudioTest, StereoClipsKeepTheirChannels) {
  std::vector<float> frames;
  for (int i = 0; i < 100; ++i) frames.insert(frames.end(), {0.25f, -0.5f});
  AudioClip stereo("stereo", frames, 2, kRate);
  // Samples counts per channel: 200 floats in two channels are 100.
  EXPECT_EQ(stereo.Samples(), 100);
  auto* s = Source(&stereo);
  s->Play();
  world.Frame();
  EXPECT_FLOAT_EQ(Left(50), 0.25f);
  EXPECT_FLOAT_EQ(Right(50), -0.5f);
}

TEST_F(AudioTest, PlayOnAwakeStartsOnEnableAndDisableStops) {
  auto clip = Constant(kRate);
  auto* s = Source(clip.get(), true);
  EXPECT_TRUE(s->IsPlaying());
  s->SetEnabled(false);
  EXPECT_FALSE(s->IsPlaying());
  s->SetEnabled(true);
  EXPECT_TRUE(s->IsPlaying());
}

TEST(AudioWithoutSystem, SourcesDoNothing) {
  // The fixture is not used because it would create an AudioSystem; the console switch is
  // therefore handled by hand.
  Log::SetConsole(false);
  World world;
  auto clip = Constant(100);
  auto* s = GameObject::Create("S")->AddComponent<AudioSource>();
  s->SetClip(clip.get());
  s->Play();
  s->PlayOneShot(clip.get());
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_EQ(AudioSettings::DspTime(), 0.0);
  world.Frame();
  Log::SetConsole(true);
}

TEST(AudioMixerPool, AFullPoolRefusesNewVoices) {
  AudioMixer mixer;
  auto clip = Constant(10);
  VoiceParams p;
  p.clip = clip.get();
  // Takes every slot, so the next Start has to return an invalid handle instead of cutting off a
  // playing voice.
  for (int i = 0; i < AudioMixer::kMaxVoices; ++i) ASSERT_TRUE(mixer.Start(p).Valid());
  EXPECT_FALSE(mixer.Start(p).Valid());
  std::vector<float> out(2 * 16);
  mixer.Mix(out.data(), 16);
  EXPECT_EQ(mixer.ActiveVoices(), 0) << "10-frame clips are over";
  EXPECT_TRUE(mixer.Start(p).Valid());
}

// Unheard (headless, no capture) the mixer only moves voices on; where each voice is, and when it
// ends, must come out exactly as when the sound is made.
TEST(AudioMixerPool, MovingOnUnheardKeepsEveryVoiceWhereMixingWould) {
  AudioMixer heard, unheard;
  auto shortClip = Constant(2000);
  auto ramp = Ramp(4410, 44100);
  struct Case {
    const AudioClip* clip;
    float pitch;
    bool loop;
    int64_t start, end;
  };
  // The rows cover a clip that simply ends, a loop with a late start, a loop cut off at sample
  // 5000, and a fast clip with a late start. Fractional pitches and the 44.1 kHz clip make
  // positions fall between samples.
  const Case cases[] = {
      {shortClip.get(), 1, false, VoiceParams::kNow, std::numeric_limits<int64_t>::max()},
      {shortClip.get(), 1.37f, true, 300, std::numeric_limits<int64_t>::max()},
      {ramp.get(), 0.71f, true, VoiceParams::kNow, 5000},
      {ramp.get(), 2.9f, false, 1700, std::numeric_limits<int64_t>::max()},
  };
  std::vector<std::pair<VoiceHandle, VoiceHandle>> voices;
  for (const Case& c : cases) {
    VoiceParams p;
    p.clip = c.clip;
    p.pitch = c.pitch;
    p.loop = c.loop;
    p.start = c.start;
    p.end = c.end;
    voices.emplace_back(heard.Start(p), unheard.Start(p));
  }
  std::vector<float> out(2 * 1200);
  for (int block = 0; block < 12; ++block) {
    // Blocks grow from 700 to 1107 frames, so they fit the buffer of 1200. Together they are 10842
    // frames, long enough for every voice but the endless loop to finish.
    const int frames = 700 + 37 * block;  // blocks that fall anywhere in the clips
    heard.Mix(out.data(), frames);
    unheard.Advance(frames);
    ASSERT_EQ(heard.SamplesMixed(), unheard.SamplesMixed());
    for (size_t i = 0; i < voices.size(); ++i) {
      EXPECT_EQ(heard.IsActive(voices[i].first), unheard.IsActive(voices[i].second)) << i << " " << block;
      // Compared exactly, since any rounding difference would grow from block to block. Voices
      // that have ended are still queried, so both mixers must answer alike for old handles too.
      EXPECT_EQ(heard.Position(voices[i].first), unheard.Position(voices[i].second)) << i << " " << block;
    }
  }
  EXPECT_EQ(heard.ActiveVoices(), 1) << "only the loop without an end plays on";
}

}  // namespace
