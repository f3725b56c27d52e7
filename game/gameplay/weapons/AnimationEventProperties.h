/*
 * Stores, as a data asset, a list of clip entries, each pairing a clip name with its timed events;
 * an event carries a time, a sound and a camera shake setting. Each level hands its fields to a
 * visitor through Fields, so the whole tree can be walked from the asset down. Equality covers all
 * fields of an event but only the name of a clip entry.
 */
#pragma once
// Timed events of a weapon's clips: for each clip name, the moments (seconds from the clip's start) at
// which a sound plays.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Asset.h"
#include "game/gameplay/player/ShakeCamera.h"

namespace Ferrox::Runtime {

class AnimationEventProperty {
 public:
  // One moment in a clip. The sound is a plain pointer that this class never deletes, and equality
  // compares the pointer, not the audio it refers to.
  class EventProperty {
   public:
    EventProperty() = default;
    EventProperty(float animationTime, engine::AudioClip* soundEffect,
                  const ShakeCamera::ShakeProperties& shakeProperties = {ShakeTarget::None})
        : animationTime(animationTime), soundEffect(soundEffect), shakeProperties(shakeProperties) {}
    static const EventProperty Empty;

    float GetAnimationTime() const { return animationTime; }
    void SetAnimationTime(float value) { animationTime = value; }
    engine::AudioClip* GetSoundEffect() const { return soundEffect; }
    void SetSoundEffect(engine::AudioClip* value) { soundEffect = value; }
    const ShakeCamera::ShakeProperties& GetShakeProperties() const { return shakeProperties; }
    void SetShakeProperties(const ShakeCamera::ShakeProperties& value) { shakeProperties = value; }

    bool operator==(const EventProperty& o) const {
      return animationTime == o.animationTime && soundEffect == o.soundEffect &&
             shakeProperties == o.shakeProperties;
    }
    std::size_t GetHashCode() const;

    template <class V>
    void Fields(V& v) {
      v("animationTime", animationTime);
      v("soundEffect", soundEffect);
      v("shakeProperties", shakeProperties);
    }

   private:
    // The default of -1 lies before the clip's start, which keeps an unset event distinct from one
    // placed at 0.
    float animationTime = -1;  // s from the clip's start
    engine::AudioClip* soundEffect = nullptr;
    ShakeCamera::ShakeProperties shakeProperties{ShakeTarget::None};
  };

  AnimationEventProperty() = default;
  AnimationEventProperty(std::string animationName, std::vector<EventProperty> eventProperties)
      : animationName(std::move(animationName)), eventProperties(std::move(eventProperties)) {}
  static const AnimationEventProperty Empty;

  const std::string& GetAnimationName() const { return animationName; }
  void SetAnimationName(std::string value) { animationName = std::move(value); }
  const std::vector<EventProperty>& GetEventProperties() const { return eventProperties; }
  void SetEventProperties(std::vector<EventProperty> value) { eventProperties = std::move(value); }
  // A negative index becomes a huge unsigned value in the cast, so at() throws std::out_of_range
  // for it just as for one past the end.
  const EventProperty& GetEventProperty(int index) const {
    return eventProperties.at(static_cast<std::size_t>(index));
  }
  void SetEventProperty(int index, const EventProperty& value) {
    eventProperties.at(static_cast<std::size_t>(index)) = value;
  }

  // By clip name only.
  bool operator==(const AnimationEventProperty& o) const { return animationName == o.animationName; }
  std::size_t GetHashCode() const;

  template <class V>
  void Fields(V& v) {
    v("animationName", animationName);
    v("eventProperties", eventProperties);
  }

 private:
  // Default entries share this name, so they compare equal to each other and to Empty whatever
  // events they hold.
  std::string animationName = "None";
  std::vector<EventProperty> eventProperties;
};

class AnimationEventProperties : public engine::DataAsset {
 public:
  const std::vector<AnimationEventProperty>& GetProperties() const { return properties; }
  void SetProperties(std::vector<AnimationEventProperty> value) { properties = std::move(value); }
  // The reference points into the vector, so it must not be kept across a SetProperties call.
  const AnimationEventProperty& GetProperty(int index) const {
    return properties.at(static_cast<std::size_t>(index));
  }
  void SetProperty(int index, const AnimationEventProperty& value) {
    properties.at(static_cast<std::size_t>(index)) = value;
  }
  int GetLength() const { return static_cast<int>(properties.size()); }

  template <class V>
  void Fields(V& v) {
    v("properties", properties);
  }

 private:
  std::vector<AnimationEventProperty> properties;
};

}  // namespace Ferrox::Runtime
