/*
 * Expands sparse key poses into complete animation tracks. AddClip gathers the node names used in
 * any key, works out a value for each at every key time from the node's rest transform, and passes
 * the finished clip to GltfBuilder::Animation. The nodes must already be in the builder with their
 * rest transforms.
 */
#include "tools/models/Keyframes.h"

#include <set>
#include <stdexcept>

namespace vardosk::models {

// The rightmost factor acts first. With (90, 90, 0), the +Y axis turns to +Z about X and then to
// +X about Y.
glm::quat Euler(glm::vec3 d) {
  const glm::quat qx = glm::angleAxis(glm::radians(d.x), glm::vec3(1, 0, 0));
  const glm::quat qy = glm::angleAxis(glm::radians(d.y), glm::vec3(0, 1, 0));
  const glm::quat qz = glm::angleAxis(glm::radians(d.z), glm::vec3(0, 0, 1));
  return glm::normalize(qz * qy * qx);
}

void AddClip(GltfBuilder& builder, const std::map<std::string, int>& nodes, const std::string& name,
             bool loop, const std::vector<Key>& keys) {
  // Kept apart so a node that only rotates gets no translation channel. Being sorted, the sets
  // also fix the order of the tracks.
  std::set<std::string> rotated, moved;
  for (const auto& key : keys) {
    for (const auto& [n, v] : key.pose.rotations) rotated.insert(n);
    for (const auto& [n, v] : key.pose.offsets) moved.insert(n);
  }
  std::set<std::string> all = rotated;
  all.insert(moved.begin(), moved.end());
  Clip clip{name, loop, {}};
  for (const auto& n : all) {
    const auto it = nodes.find(n);
    if (it == nodes.end()) throw std::logic_error(name + ": no node named " + n);
    const auto& gn = builder.Model().nodes[static_cast<size_t>(it->second)];
    // An animation channel replaces the node's value instead of adding to it, so the rest position
    // and rotation have to be included in each key.
    const glm::vec3 rest = gn.translation.empty()
                               ? glm::vec3(0.0f)
                               : glm::vec3(gn.translation[0], gn.translation[1], gn.translation[2]);
    const glm::quat restRotation =
        gn.rotation.empty()
            ? glm::quat(1, 0, 0, 0)
            : glm::quat(static_cast<float>(gn.rotation[3]), static_cast<float>(gn.rotation[0]),
                        static_cast<float>(gn.rotation[1]), static_cast<float>(gn.rotation[2]));
    Track track;
    track.node = it->second;
    for (const auto& key : keys) {
      track.times.push_back(key.time);
      if (rotated.count(n)) {
        const auto r = key.pose.rotations.find(n);
        // With the rest rotation on the left, the key's angles turn the node about its own rest
        // axes.
        track.rotations.push_back(restRotation *
                                  (r == key.pose.rotations.end() ? glm::quat(1, 0, 0, 0) : Euler(r->second)));
      }
      if (moved.count(n)) {
        const auto o = key.pose.offsets.find(n);
        track.translations.push_back(rest + (o == key.pose.offsets.end() ? glm::vec3(0.0f) : o->second));
      }
    }
    // Keep neighbouring quaternions in one hemisphere so linear blending takes the short way.
    for (size_t i = 1; i < track.rotations.size(); ++i) {
      // q and -q are the same rotation. Going forwards compares each key with a neighbour whose
      // sign is already settled.
      if (glm::dot(track.rotations[i - 1], track.rotations[i]) < 0.0f)
        track.rotations[i] = -track.rotations[i];
    }
    clip.tracks.push_back(std::move(track));
  }
  builder.Animation(clip);
}

}  // namespace vardosk::models
