#pragma once

namespace engine {

namespace AudioSettings {
// Seconds of audio the current audio system has mixed: the clock that scheduling uses. 0 with no
// audio system.
double DspTime();
int OutputSampleRate();
}  // namespace AudioSettings

}  // namespace engine
