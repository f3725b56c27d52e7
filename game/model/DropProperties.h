/*
 * Holds the settings for a dropped weapon as a plain copyable value: an object, a force, a sound,
 * a distance and a rotation. The accessors do no checking, so values are kept exactly as given.
 * Equality and hashing are defined together for use as a key, and a visitor template exposes the
 * fields by name.
 */
#pragma once
// What is thrown into the world when a weapon is dropped.
#include <cstddef>

#include "engine/audio/AudioClip.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Asset.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace Ferrox::Runtime {

class DropProperties {
 public:
  DropProperties() = default;
  // The sound stays null and the distance 0 with this form.
  DropProperties(engine::GameObject* dropObject, float force) : dropObject(dropObject), force(force) {}
  DropProperties(engine::GameObject* dropObject, float force, engine::AudioClip* soundEffect, float distance,
                 const engine::Vector3& rotation)
      : dropObject(dropObject),
        force(force),
        soundEffect(soundEffect),
        distance(distance),
        rotation(rotation) {}

  // A shared default-constructed value. It is defined in the source file because the class is
  // still incomplete at this point.
  static const DropProperties Empty;

  engine::GameObject* GetDropObject() const { return dropObject.get(); }
  void SetDropObject(engine::GameObject* value) { dropObject = value; }
  float GetForce() const { return force; }
  void SetForce(float value) { force = value; }
  engine::AudioClip* GetSoundEffect() const { return soundEffect; }
  void SetSoundEffect(engine::AudioClip* value) { soundEffect = value; }
  float GetDistance() const { return distance; }
  void SetDistance(float value) { distance = value; }
  const engine::Vector3& GetRotation() const { return rotation; }
  void SetRotation(const engine::Vector3& value) { rotation = value; }

  bool Equals(const DropProperties& other) const;
  bool operator==(const DropProperties& other) const { return Equals(other); }
  bool operator!=(const DropProperties& other) const { return !Equals(other); }
  std::size_t GetHashCode() const;

  template <class V>
  void Fields(V& v) {
    // The visitor receives each field by reference and can therefore write it as well as read it.
    // The strings are independent of the member names.
    v("dropObject", dropObject);
    v("force", force);
    v("soundEffect", soundEffect);
    v("distance", distance);
    v("rotation", rotation);
  }

 private:
  engine::Ref<engine::GameObject> dropObject;  // a template
  float force = 0;
  // The class never frees this clip, and copies share the same pointer.
  engine::AudioClip* soundEffect = nullptr;
  float distance = 0;
  engine::Vector3 rotation;  // Euler angles
};

}  // namespace Ferrox::Runtime
