/*
 * Holds two editable tables that map surfaces to clips, one for footsteps and one for ladders.
 * Each table is a data asset wrapping an ordered vector of rows, and its SoundFor scans that
 * vector from the front. Both lookups compare the physic material alone; a footstep row's texture
 * counts only in row equality. Index access on rows and tables is range-checked, giving null or an
 * empty row on a bad read and ignoring a bad write.
 */
#pragma once
// Surface sound tables: footsteps (step, jump, land) by physic material or terrain texture, and
// ladder sounds by physic material. The first matching row that has sounds of the wanted kind wins.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/base/Vector3.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/render/Texture.h"
#include "engine/scene/Asset.h"
#include "game/gameplay/player/IProperties.h"

namespace engine {
class AudioClip;
class Collider;
class PhysicMaterial;
class Texture;
}  // namespace engine

namespace Ferrox::Runtime {

// One footstep surface with a separate clip list for each kind of contact. Copying a row copies
// the lists but shares the clips, material and texture they point to.
class FootstepProperty {
 public:
  enum class Kind { Step, Jump, Land };

  // Has no material, no texture and no clips. It compares equal to any row lacking both material
  // and texture, even one with sounds, so equality with it does not prove that a row is silent.
  static FootstepProperty Empty() { return {}; }
  // Rows are the same surface when material and texture match; the sounds are not compared.
  bool operator==(const FootstepProperty& o) const {
    return physicMaterial == o.physicMaterial && texture == o.texture;
  }
  bool operator!=(const FootstepProperty& o) const { return !(*this == o); }

  engine::PhysicMaterial* GetPhysicMaterial() const { return physicMaterial; }
  void SetPhysicMaterial(engine::PhysicMaterial* v) { physicMaterial = v; }
  engine::Texture* GetTexture() const { return texture; }
  void SetTexture(engine::Texture* v) { texture = v; }
  // The list getters return references into the row, so replacing a list changes what an earlier
  // reference shows. Copy the list if it must stay as it was.
  const std::vector<engine::AudioClip*>& GetStepSounds() const { return stepSounds; }
  const std::vector<engine::AudioClip*>& GetJumpSounds() const { return jumpSounds; }
  const std::vector<engine::AudioClip*>& GetLandSounds() const { return landSounds; }
  // Replaces the whole list, and is the way to change its length, since the indexed setters only
  // overwrite existing slots.
  void SetStepSoundsRange(std::vector<engine::AudioClip*> v) { stepSounds = std::move(v); }
  void SetJumpSoundsRange(std::vector<engine::AudioClip*> v) { jumpSounds = std::move(v); }
  void SetLandSoundsRange(std::vector<engine::AudioClip*> v) { landSounds = std::move(v); }
  // Null means either a bad index or an empty slot; compare the index with the length to tell them
  // apart.
  engine::AudioClip* GetStepSound(int i) const { return At(stepSounds, i); }
  engine::AudioClip* GetJumpSound(int i) const { return At(jumpSounds, i); }
  engine::AudioClip* GetLandSound(int i) const { return At(landSounds, i); }
  void SetStepSound(int i, engine::AudioClip* clip) { Put(stepSounds, i, clip); }
  void SetJumpSound(int i, engine::AudioClip* clip) { Put(jumpSounds, i, clip); }
  void SetLandSound(int i, engine::AudioClip* clip) { Put(landSounds, i, clip); }
  int GetStepSoundsLength() const { return static_cast<int>(stepSounds.size()); }
  int GetJumpSoundsLength() const { return static_cast<int>(jumpSounds.size()); }
  int GetLandSoundsLength() const { return static_cast<int>(landSounds.size()); }
  const std::vector<engine::AudioClip*>& Sounds(Kind kind) const;

  // Passes each stored field to the visitor by name and reference, so a visitor can read or
  // overwrite it. A new field has to be added here to be visited.
  template <class V>
  void Fields(V& v) {
    v("physicMaterial", physicMaterial);
    v("texture", texture);
    v("stepSounds", stepSounds);
    v("jumpSounds", jumpSounds);
    v("landSounds", landSounds);
  }

 private:
  // Checks the sign before the cast to size_t, which would turn -1 into a huge index.
  static engine::AudioClip* At(const std::vector<engine::AudioClip*>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)] : nullptr;
  }
  // Overwrites an existing slot only: with three clips, index 3 is dropped rather than appended. A
  // null clip is stored as given.
  static void Put(std::vector<engine::AudioClip*>& list, int i, engine::AudioClip* clip) {
    if (i >= 0 && i < static_cast<int>(list.size())) list[static_cast<size_t>(i)] = clip;
  }

  // These pointers are not owned: the row never deletes what they refer to.
  engine::PhysicMaterial* physicMaterial = nullptr;
  engine::Texture* texture = nullptr;
  std::vector<engine::AudioClip*> stepSounds;
  std::vector<engine::AudioClip*> jumpSounds;
  std::vector<engine::AudioClip*> landSounds;
};

// The footstep table, in which row order matters: an earlier row for a material is tried before a
// later one.
class FootstepProperties : public engine::DataAsset, public IProperties<FootstepProperty> {
 public:
  int GetLength() const override { return static_cast<int>(properties.size()); }
  FootstepProperty GetProperty(int index) const override;
  void SetProperty(int index, const FootstepProperty& property) override;
  const std::vector<FootstepProperty>& GetProperties() const override { return properties; }
  // Swaps in a complete table, which is how rows are added or removed. References taken from
  // GetProperties before then must not be used to reach the old rows.
  void SetProperties(std::vector<FootstepProperty> v) override { properties = std::move(v); }

  // A random clip of `kind` for what lies under `position` (a ray straight down), or null.
  engine::AudioClip* SoundAt(const engine::Vector3& position, FootstepProperty::Kind kind) const;
  // A random clip of `kind` for a floor's physic material, or null. A null surface matches nothing.
  engine::AudioClip* SoundFor(const engine::PhysicMaterial* surface, FootstepProperty::Kind kind) const;

  template <class V>
  void Fields(V& v) {
    v("properties", properties);
  }

 private:
  std::vector<FootstepProperty> properties;
};

// One ladder surface with a single clip list, since climbing has no separate kinds of contact.
class ClimbstepProperty {
 public:
  static ClimbstepProperty Empty() { return {}; }
  // Compares the material only, so two rows with different clips can be equal.
  bool operator==(const ClimbstepProperty& o) const { return physicMaterial == o.physicMaterial; }
  bool operator!=(const ClimbstepProperty& o) const { return !(*this == o); }

  engine::PhysicMaterial* GetPhysicMaterial() const { return physicMaterial; }
  void SetPhysicMaterial(engine::PhysicMaterial* v) { physicMaterial = v; }
  const std::vector<engine::AudioClip*>& GetSounds() const { return sounds; }
  void SetSoundRange(std::vector<engine::AudioClip*> v) { sounds = std::move(v); }
  engine::AudioClip* GetSound(int i) const {
    return i >= 0 && i < static_cast<int>(sounds.size()) ? sounds[static_cast<size_t>(i)] : nullptr;
  }
  void SetSound(int i, engine::AudioClip* clip) {
    if (i >= 0 && i < static_cast<int>(sounds.size())) sounds[static_cast<size_t>(i)] = clip;
  }
  int GetSoundsLength() const { return static_cast<int>(sounds.size()); }

  template <class V>
  void Fields(V& v) {
    v("physicMaterial", physicMaterial);
    v("sounds", sounds);
  }

 private:
  engine::PhysicMaterial* physicMaterial = nullptr;
  std::vector<engine::AudioClip*> sounds;
};

// The ladder table. A second row for the same material is never reached by SoundFor, so all clips
// for one ladder material belong in one row.
class ClimbstepProperties : public engine::DataAsset, public IProperties<ClimbstepProperty> {
 public:
  int GetLength() const override { return static_cast<int>(properties.size()); }
  ClimbstepProperty GetProperty(int index) const override;
  void SetProperty(int index, const ClimbstepProperty& property) override;
  const std::vector<ClimbstepProperty>& GetProperties() const override { return properties; }
  void SetProperties(std::vector<ClimbstepProperty> v) override { properties = std::move(v); }

  // A random clip of the first row for this ladder material, or null.
  engine::AudioClip* SoundFor(const engine::PhysicMaterial* material) const;

  template <class V>
  void Fields(V& v) {
    v("properties", properties);
  }

 private:
  std::vector<ClimbstepProperty> properties;
};

}  // namespace Ferrox::Runtime
