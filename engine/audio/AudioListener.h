#pragma once
// The ears: 3D sources are heard from this object's position, panned along its right axis. The
// listener enabled last is the active one. Volume and pause are global, as in the familiar API.
#include "engine/scene/Behaviour.h"

namespace engine {

class AudioListener : public Behaviour {
 public:
  ~AudioListener() override;

  // The active listener of the current audio system, or null.
  static AudioListener* Active();

  // 0..1, applied to everything.
  static float Volume();
  static void SetVolume(float volume);
  // While paused every source holds its place and nothing is heard; the DSP clock goes on.
  static bool Pause();
  static void SetPause(bool paused);

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
