/*
 * Finds a random clip for a surface by scanning table rows in order. SoundAt casts a ray down to
 * get the floor's material and hands it to SoundFor, which picks from the list of the wanted kind.
 * Ladder rows take a simpler path with one list each. A failed lookup ends in null, so callers
 * must accept having no clip.
 */
#include "game/gameplay/player/FootstepProperties.h"

#include "engine/base/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace Ferrox::Runtime {

namespace {
engine::AudioClip* Pick(const std::vector<engine::AudioClip*>& clips) {
  if (clips.empty()) return nullptr;
  return clips[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(clips.size())))];
}
}  // namespace

// Returns a reference into this row, so it must not outlive the row; an unknown kind gets the step
// sounds.
const std::vector<engine::AudioClip*>& FootstepProperty::Sounds(Kind kind) const {
  switch (kind) {
    case Kind::Jump:
      return jumpSounds;
    case Kind::Land:
      return landSounds;
    case Kind::Step:
    default:
      return stepSounds;
  }
}

// Gives a copy, so edits reach the table only through SetProperty.
FootstepProperty FootstepProperties::GetProperty(int index) const {
  if (index < 0 || index >= GetLength()) return FootstepProperty::Empty();
  return properties[static_cast<size_t>(index)];
}

// An index outside the table is ignored; this never adds a row.
void FootstepProperties::SetProperty(int index, const FootstepProperty& property) {
  if (index >= 0 && index < GetLength()) properties[static_cast<size_t>(index)] = property;
}

engine::AudioClip* FootstepProperties::SoundFor(const engine::PhysicMaterial* surface,
                                                FootstepProperty::Kind kind) const {
  if (!surface) return nullptr;
  for (const auto& row : properties) {
    if (row.GetPhysicMaterial() != surface) continue;
    // A null pick moves on to later rows, so one material may have its step and land sounds in
    // separate rows.
    if (auto* clip = Pick(row.Sounds(kind))) return clip;
  }
  return nullptr;
}

engine::AudioClip* FootstepProperties::SoundAt(const engine::Vector3& position,
                                               FootstepProperty::Kind kind) const {
  if (properties.empty()) return nullptr;
  engine::RaycastHit hit;
  // The ray starts inside the player's own capsule, which it does not report.
  if (!engine::Physics::Raycast(position, engine::Vector3::down, hit, engine::Physics::kInfinity,
                                engine::Physics::kDefaultRaycastLayers,
                                engine::QueryTriggerInteraction::Ignore))
    return nullptr;
  return SoundFor(hit.collider ? hit.collider->SharedMaterial() : nullptr, kind);
}

ClimbstepProperty ClimbstepProperties::GetProperty(int index) const {
  if (index < 0 || index >= GetLength()) return ClimbstepProperty::Empty();
  return properties[static_cast<size_t>(index)];
}

void ClimbstepProperties::SetProperty(int index, const ClimbstepProperty& property) {
  if (index >= 0 && index < GetLength()) properties[static_cast<size_t>(index)] = property;
}

// The first matching row decides even when its list is empty, unlike the footstep lookup. A null
// material matches a row whose material is unset.
engine::AudioClip* ClimbstepProperties::SoundFor(const engine::PhysicMaterial* material) const {
  for (const auto& row : properties)
    if (row.GetPhysicMaterial() == material) return Pick(row.GetSounds());
  return nullptr;
}

}  // namespace Ferrox::Runtime
