/*
 * Both calls ask whichever audio system is current at that moment; a rate of 0 means there is
 * none.
 */
#include "engine/audio/AudioSettings.h"

#include "engine/audio/AudioSystem.h"

namespace engine {

namespace AudioSettings {
double DspTime() {
  auto* s = AudioSystem::Current();
  return s ? s->Mixer().DspTime() : 0.0;
}
int OutputSampleRate() {
  auto* s = AudioSystem::Current();
  return s ? s->SampleRate() : 0;
}
}  // namespace AudioSettings

}  // namespace engine
