// Music on the audio clock (scheduled starts, cross-fades, stops, the fade handshake) and one-shot
// sounds under the sound setting. The null audio device advances the clock with the frames.
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSettings.h"
#include "engine/audio/AudioSource.h"
#include "engine/pool/PoolManager.h"
#include "game/core/AudioSourceExtension.h"
#include "game/core/Music.h"
#include "game/core/SoundManager.h"
#include "tests/game/core/AppTestSupport.h"

namespace OVFramework::Core::test {
namespace {

using Framework::Audio::AudioSourceExtension;
using Framework::Audio::Music;
using Framework::Audio::SoundManager;

// Makes a mono clip of constant level at 48000 samples a second, so 4 seconds are 192000 frames.
// The fraction of a frame is cut off.
std::unique_ptr<engine::AudioClip> Tone(const char* name, float seconds) {
  int frames = static_cast<int>(seconds * 48000);
  return std::make_unique<engine::AudioClip>(name, std::vector<float>(static_cast<size_t>(frames), 0.25f), 1,
                                             48000);
}

class MusicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    run = std::make_unique<AppRun>(install);
    run->world->RunFrames(1);
  }
  // The run has to go before the clips, because the sources in its world are given plain pointers
  // to them. Left to the destructor, members would go in reverse order and the clips would be
  // destroyed first.
  void TearDown() override { run.reset(); }
  // Frames of 1/60 s until that much audio-clock time has passed.
  void Seconds(double s) {
    // The small tolerance keeps rounding in the clock from costing an extra frame. The wait can
    // still end a little late, so the tests compare with a margin or well past an event.
    double until = engine::AudioSettings::DspTime() + s;
    while (engine::AudioSettings::DspTime() < until - 1e-9) run->world->Frame();
  }
  // The current index changes with a cross-fade, so this must be asked again after each Play; a
  // reference taken earlier stays with its old source.
  engine::AudioSource& Current() { return *Music::Instance()->Source(Music::Instance()->CurrentSource()); }
  engine::AudioSource& Other() { return *Music::Instance()->Source(1 - Music::Instance()->CurrentSource()); }

  Install install;
  std::unique_ptr<AppRun> run;
  std::unique_ptr<engine::AudioClip> a = Tone("A", 4), b = Tone("B", 4);
};

TEST_F(MusicTest, TwoLoopingSourcesOnTheirOwnObject) {
  Music* music = Music::Instance();
  ASSERT_NE(music, nullptr);
  EXPECT_EQ(music->gameObject().Name(), "OVFramework.Framework.Audio.Music");
  for (int i = 0; i < Music::NumSources; ++i) {
    ASSERT_NE(music->Source(i), nullptr);
    EXPECT_TRUE(music->Source(i)->Loop());
    EXPECT_FALSE(music->Source(i)->Mute());
  }
}

TEST_F(MusicTest, PlayStartsAtLeastAQuarterSecondAhead) {
  Music::Play(a.get(), 0.5f, 0.0f, 0.0f);
  EXPECT_TRUE(Current().IsPlaying());
  EXPECT_FLOAT_EQ(Current().Volume(), 0.5f);
  Seconds(0.2);
  // The requested delay is 0, but the start is still put 0.25 s ahead. IsPlaying is already true
  // in that time, so only the sample position shows that nothing sounds yet.
  EXPECT_EQ(Current().TimeSamples(), 0) << "scheduled, not yet sounding";
  Seconds(0.15);
  // 0.2 s and 0.15 s have passed since Play; less the 0.25 s lead, 0.1 s has been played.
  EXPECT_NEAR(Current().Time(), 0.1, 0.03);
}

TEST_F(MusicTest, GainsOfThePlayForms) {
  Utilities::AudioClipInfo info(a.get(), 0.5f);
  struct Case {
    const char* name;
    std::function<void()> play;
    float volume;
  };
  // The results fit a factor of 1.3 applied once or twice: 0.5 * 1.3 = 0.65 and 0.65 * 1.3 =
  // 0.845, while 1.0 stays at the limit of 1. The forms taking a clip info get it twice unless the
  // delay is given too.
  const Case cases[] = {
      {"clip", [&] { Music::Play(a.get()); }, 1.0f},
      {"clip, volume", [&] { Music::Play(a.get(), 0.5f); }, 0.65f},
      {"info", [&] { Music::Play(info); }, 0.845f},
      {"info, fade", [&] { Music::Play(info, 0.5f); }, 0.845f},
      {"info, fade, delay", [&] { Music::Play(info, 0.5f, 0.0f); }, 0.65f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.play();
    // Long enough for the lead of 0.25 s and the fade of 0.5 s, so the final volume is measured
    // and not a point on the way.
    Seconds(1.5);
    EXPECT_NEAR(Current().Volume(), c.volume, 1e-4);
  }
}

TEST_F(MusicTest, CrossFadeOnTheAudioClock) {
  Music::Play(a.get(), 1.0f, 0.0f, 0.0f);
  Seconds(1);
  // Taken before the second Play, which makes the other source the current one.
  engine::AudioSource& first = Current();
  Music::Play(b.get(), 1.0f, 1.0f, 0.0f);
  engine::AudioSource& second = Current();
  ASSERT_NE(&first, &second);
  EXPECT_EQ(second.Clip(), b.get());
  Seconds(0.75);  // 0.25 s delay, then half of the fade
  EXPECT_NEAR(second.Volume(), 0.5f, 0.05f);
  EXPECT_NEAR(first.Volume(), 0.5f, 0.05f);
  // 1.35 s after the call the fade, which ends at 1.25 s, is over. The old source must then be
  // stopped and have let go of its clip, not just be silent.
  Seconds(0.6);
  EXPECT_FLOAT_EQ(second.Volume(), 1.0f);
  EXPECT_FALSE(first.IsPlaying());
  EXPECT_EQ(first.Clip(), nullptr);
}

TEST_F(MusicTest, StopAtOnceOrFaded) {
  Music::Play(a.get(), 1.0f, 0.0f, 0.0f);
  Seconds(0.5);
  // No frame runs between the call and the checks, so a fade of 0 has to stop the source within
  // the call.
  Music::Stop(0);
  EXPECT_FALSE(Current().IsPlaying());
  EXPECT_EQ(Current().Clip(), nullptr);

  Music::Play(a.get(), 1.0f, 0.0f, 0.0f);
  Seconds(0.5);
  Music::Stop(2);
  // Halfway through the 2 s fade the volume is half and the source still plays; it stops only at
  // the end of the fade.
  Seconds(1);
  EXPECT_TRUE(Current().IsPlaying());
  EXPECT_NEAR(Current().Volume(), 0.5f, 0.05f);
  Seconds(1.1);
  EXPECT_FALSE(Current().IsPlaying());
}

TEST_F(MusicTest, ASecondFadeTakesOverFromTheReachedVolume) {
  Music::Play(a.get(), 1.0f, 0.0f, 0.0f);
  Seconds(0.5);
  Music::FadeVolume(0, 2);
  Seconds(1);
  float reached = Current().Volume();
  EXPECT_NEAR(reached, 0.5f, 0.05f);
  // Replaces a running fade at its midpoint. The new one must begin at about 0.5, not at the 1.0
  // from which the first started.
  Music::FadeVolume(1, 1);
  Seconds(0.05);
  EXPECT_NEAR(Current().Volume(), reached, 0.06f) << "no jump back to the first fade's start";
  // By now more than 2 s have passed since the first fade began. Had it stayed active, it would
  // have brought the volume to 0.
  Seconds(1.1);
  EXPECT_FLOAT_EQ(Current().Volume(), 1.0f);
  EXPECT_TRUE(Current().IsPlaying());
}

TEST_F(MusicTest, PauseAffectsTheCurrentSourceMuteBoth) {
  Music::Play(a.get(), 1.0f, 0.0f, 0.0f);
  Seconds(0.5);
  Music::SetPause(true);
  EXPECT_TRUE(Music::Pause());
  EXPECT_FALSE(Current().IsPlaying());
  Music::SetPause(false);
  EXPECT_TRUE(Current().IsPlaying());
  // Both sources are muted because the other one may still be fading out during a cross-fade.
  Music::SetMute(true);
  EXPECT_TRUE(Current().Mute());
  EXPECT_TRUE(Other().Mute());
}

TEST(SoundManagerTest, MenuMusicTwiceWithinTwoSecondsStaysAudible) {
  Install install;
  AppRun run(install);
  ASSERT_TRUE(run.world->Scenes().LoadSceneNow("Splash"));
  run.world->RunFrames(1);
  SoundManager::PlayMenuMusic();
  // 60 frames are one second, so the second request falls within two seconds of the first.
  run.world->RunFrames(60);
  SoundManager::PlayMenuMusic();
  run.world->RunFrames(200);
  Music* music = Music::Instance();
  auto* source = music->Source(music->CurrentSource());
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_EQ(source->Clip()->Name(), "MenuLoop");
  EXPECT_NEAR(source->Volume(), 0.6f, 1e-4) << "the clip volume of the menu music";
}

TEST(SoundManagerTest, OneShotsHonourTheSoundSettingAndReturnToThePool) {
  Install install;
  AppRun run(install);
  ASSERT_TRUE(run.world->Scenes().LoadSceneNow("Splash"));
  run.world->RunFrames(1);
  SoundManager* sounds = SoundManager::Instance();
  ASSERT_NE(sounds, nullptr);
  engine::GameObject* original = sounds->SoundSource();
  ASSERT_NE(original, nullptr);
  // Counts the copies of the sound object now in use. No pool for the original counts as none in
  // use.
  auto spawned = [&] {
    auto* pool = engine::PoolManager::Instance()->FindPool(*original);
    return pool ? pool->SpawnedCount() : 0;
  };
  SoundManager::PlayClickClip();
  EXPECT_EQ(spawned(), 1);
  // Three seconds cover the click itself and the one second the copy is held after it.
  run.world->RunFrames(60 * 3);
  EXPECT_EQ(spawned(), 0) << "handed back 1 s after the click ended";

  auto clip = Tone("Hit", 0.2f);
  Utilities::AudioClipInfo silent(clip.get(), 0);
  SoundManager::PlayClip(silent);
  EXPECT_EQ(spawned(), 0) << "a volume of 0 plays nothing";

  // Sound off: no one-shot of either kind, while the music plays on.
  App::SetAudioEnabled(false);
  Music::Play(clip.get(), 1.0f, 0.0f, 0.0f);
  SoundManager::PlayClickClip();
  SoundManager::Play(clip.get(), 1);
  EXPECT_EQ(spawned(), 0);
  auto* holder = engine::GameObject::Create("Holder");
  auto* source = holder->AddComponent<engine::AudioSource>();
  // Keeps the source from starting by itself, so the checks below depend on the two extension
  // calls alone.
  source->SetPlayOnAwake(false);
  source->SetClip(clip.get());
  AudioSourceExtension::PlayExt(source);
  AudioSourceExtension::PlayOneShot(source, Utilities::AudioClipInfo(clip.get(), 1));
  EXPECT_FALSE(source->IsPlaying());
  // Half a second is past the 0.25 s lead and longer than the 0.2 s clip, so the music is still
  // playing only because its source loops.
  run.world->RunFrames(30);
  Music* music = Music::Instance();
  EXPECT_TRUE(music->Source(music->CurrentSource())->IsPlaying());
  App::SetAudioEnabled(true);
  // The same source and clip now play, which shows that the setting kept them silent before.
  AudioSourceExtension::PlayExt(source);
  EXPECT_TRUE(source->IsPlaying());
}

}  // namespace
}  // namespace OVFramework::Core::test
