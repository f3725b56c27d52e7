/*
 * Turns a distance from a blast into the damage and push that apply there. A row pairs a closed
 * distance range with its effect values, and the asset holds the rows in the order they are
 * searched. Lookups hand out references into the asset's own list, so replacing that list while a
 * caller still holds a row leaves the reference dangling.
 */
#pragma once
// The distance bands of an explosion: damage and push per band, both ends included, first band wins.
#include <cstddef>
#include <functional>
#include <vector>

#include "engine/scene/Asset.h"

namespace Ferrox::Runtime {

class ExplosionProperty {
 public:
  ExplosionProperty() = default;
  // The arguments are not checked: a row whose minimum exceeds its maximum is accepted but
  // contains no distance.
  ExplosionProperty(int damage, float amplitude, float impulse, float upwardsModifier, float minDistance,
                    float maxDistance)
      : damage(damage),
        amplitude(amplitude),
        impulse(impulse),
        upwardsModifier(upwardsModifier),
        minDistance(minDistance),
        maxDistance(maxDistance) {}
  // Find returns this by reference when no row fits, so callers need no null check.
  static const ExplosionProperty Empty;

  int GetDamage() const { return damage; }
  void SetDamage(int value) { damage = value; }
  float GetAmplitude() const { return amplitude; }
  void SetAmplitude(float value) { amplitude = value; }
  float GetImpulse() const { return impulse; }
  void SetImpulse(float value) { impulse = value; }
  float GetUpwardsModifier() const { return upwardsModifier; }
  void SetUpwardsModifier(float value) { upwardsModifier = value; }
  float GetMinDistance() const { return minDistance; }
  void SetMinDistance(float value) { minDistance = value; }
  float GetMaxDistance() const { return maxDistance; }
  void SetMaxDistance(float value) { maxDistance = value; }
  // Both ends count, so with bands 0 to 2 and 2 to 5 a distance of 2 fits both, and the order of
  // the rows decides.
  bool Contains(float distance) const { return minDistance <= distance && distance <= maxDistance; }

  // Rows are told apart by their band; the hash covers the band alone so it agrees with equality.
  bool operator==(const ExplosionProperty& o) const {
    // The comparison is exact and leaves out the effect values: two rows for 0 to 2 with damage 50
    // and 80 are equal.
    return minDistance == o.minDistance && maxDistance == o.maxDistance;
  }
  std::size_t GetHashCode() const {
    // The factor 31 makes the order of the two ends matter, so swapped ends normally hash
    // differently.
    return std::hash<float>{}(minDistance)*31 + std::hash<float>{}(maxDistance);
  }

  template <class V>
  void Fields(V& v) {
    v("damage", damage);
    v("amplitude", amplitude);
    v("impulse", impulse);
    v("upwardsModifier", upwardsModifier);
    v("minDistance", minDistance);
    v("maxDistance", maxDistance);
  }

 private:
  int damage = 0;
  float amplitude = 0;
  float impulse = 0;  // explosion force
  float upwardsModifier = 0;
  // With both ends at 0, a defaulted row still contains a distance of exactly 0.
  float minDistance = 0;  // m
  float maxDistance = 0;  // m
};

class ExplosionProperties : public engine::DataAsset {
 public:
  const std::vector<ExplosionProperty>& GetProperties() const { return properties; }
  void SetProperties(std::vector<ExplosionProperty> value) { properties = std::move(value); }
  // A bad index throws std::out_of_range; a negative one becomes a huge unsigned value in the cast
  // and so throws as well.
  const ExplosionProperty& GetProperty(int index) const {
    return properties.at(static_cast<std::size_t>(index));
  }
  void SetProperty(int index, const ExplosionProperty& value) {
    properties.at(static_cast<std::size_t>(index)) = value;
  }
  int GetLength() const { return static_cast<int>(properties.size()); }
  // The first band holding the distance; Empty (no damage, no push) without one.
  const ExplosionProperty& Find(float distance) const {
    // Order matters where bands overlap, and gaps are allowed: with rows 0 to 1 and 2 to 5, a
    // distance of 1.5 falls through to Empty.
    for (const auto& row : properties)
      if (row.Contains(distance)) return row;
    return ExplosionProperty::Empty;
  }

  template <class V>
  void Fields(V& v) {
    v("properties", properties);
  }

 private:
  std::vector<ExplosionProperty> properties;
};

}  // namespace Ferrox::Runtime
