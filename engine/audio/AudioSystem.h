#pragma once
// Sound for one world: the mixer, the output device, the sources and listeners. At the input phase
// of each frame it pushes every source's 3D gains to the mixer and then, on the null device, mixes
// that frame's unscaled delta. Declare it after the world so it goes first; the sources it leaves
// behind find no system and fall silent.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/base/Event.h"

namespace engine {

class World;
class AudioSource;
class AudioListener;

struct AudioSystemOptions {
  bool useSdlDevice = false;  // the null device when false or when no output opens
  int sampleRate = 48000;
  int bufferFrames = 512;  // SDL callback size
};

class AudioSystem {
 public:
  explicit AudioSystem(World& world, AudioSystemOptions options = {});
  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  static AudioSystem* Current();

  AudioMixer& Mixer() { return *mixer; }
  AudioDevice& Device() { return *device; }
  // The null device when that is the output, else null.
  NullAudioDevice* Null() { return dynamic_cast<NullAudioDevice*>(device.get()); }
  int SampleRate() const { return mixer->SampleRate(); }
  uint64_t Serial() const { return serial; }

  AudioListener* Listener() const { return listeners.empty() ? nullptr : listeners.back(); }

  // Pushes every source's parameters to the mixer; called at the input phase.
  void Sync();

  void AddSource(AudioSource& source);
  void RemoveSource(AudioSource& source);
  void AddListener(AudioListener& listener);
  void RemoveListener(AudioListener& listener);

 private:
  World& world;
  std::unique_ptr<AudioDevice> device;
  std::unique_ptr<AudioMixer> mixer;
  std::vector<AudioSource*> sources;
  std::vector<AudioListener*> listeners;
  Subscription phase;
  uint64_t serial;
  AudioSystem* previous = nullptr;
};

}  // namespace engine
