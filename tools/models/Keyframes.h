#pragma once
// Clips written as key poses: per named node an Euler rotation in degrees (applied X, then Y,
// then Z) and a translation offset from the node's rest position. A node named in any key gets
// a channel over every key; a key that leaves it out holds it at rest.

#include <map>
#include <string>
#include <vector>

#include "tools/models/GltfBuilder.h"

namespace vardosk::models {

struct Pose {
  std::map<std::string, glm::vec3> rotations;  // degrees
  std::map<std::string, glm::vec3> offsets;    // metres from rest

  Pose& Rot(const std::string& node, float x, float y = 0.0f, float z = 0.0f) {
    rotations[node] = {x, y, z};
    return *this;
  }
  Pose& Move(const std::string& node, float x, float y, float z) {
    offsets[node] = {x, y, z};
    return *this;
  }
  // This pose with another laid over it (the other's entries win).
  Pose With(const Pose& other) const {
    Pose p = *this;
    for (const auto& [k, v] : other.rotations) p.rotations[k] = v;
    for (const auto& [k, v] : other.offsets) p.offsets[k] = v;
    return p;
  }
};

struct Key {
  float time;  // seconds
  Pose pose;
};

glm::quat Euler(glm::vec3 degrees);

// Adds the clip to `builder`; `nodes` maps names to node indices.
void AddClip(GltfBuilder& builder, const std::map<std::string, int>& nodes, const std::string& name,
             bool loop, const std::vector<Key>& keys);

}  // namespace vardosk::models
