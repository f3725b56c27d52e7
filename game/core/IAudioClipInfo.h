#pragma once
namespace engine {
class AudioClip;
}

namespace OVFramework::Utilities {

// A clip with the volume it is meant to play at.
class IAudioClipInfo {
 public:
  virtual ~IAudioClipInfo() = default;
  virtual engine::AudioClip* Clip() const = 0;
  virtual float Volume() const = 0;
};

}  // namespace OVFramework::Utilities
