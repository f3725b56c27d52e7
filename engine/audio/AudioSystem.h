#pragma once
// Sound for one world: the mixer, the output device, the sources and listeners. At the input phase
// of each frame it pushes every source's 3D gains to the mixer and then, on the null device, mixes
// that frame's unscaled delta. Declare it after the world so it goes first; the sources it leaves
// behind find no system and fall silent.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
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
  // Open the SDL device on a worker once the first frame is out, mixing on the null device until it
  // is ready: finding no output can take SDL a tenth of a second, which must not hold up start-up.
  bool openDeviceInBackground = true;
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
  // Waits for a background device open to finish (and switches to the device if it opened).
  void FinishDeviceOpen();
  bool DeviceOpening() const { return opener.joinable(); }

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
  void StartDeviceOpen();
  void TakeOpenedDevice();

  AudioSystemOptions options;
  Subscription phase;
  std::thread opener;
  std::unique_ptr<SdlAudioDevice> opened;  // filled by the opener
  std::string openError;
  std::atomic<bool> openDone{false};
  bool openStarted = false;
  uint64_t serial;
  AudioSystem* previous = nullptr;
};

}  // namespace engine
