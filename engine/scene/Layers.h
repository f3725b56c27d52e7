#pragma once
// The 32 named layers and tags of the project (assets/Settings/Layers.json and Tags.json).
#include <array>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class LayerTable {
 public:
  static constexpr int kCount = 32;
  static constexpr int kIgnoreRaycast = 2;

  LayerTable();  // the built-in defaults: Default, TransparentFX, Ignore Raycast, -, Water, UI
  // Reads a JSON array of up to 32 names ("" for unused). Returns false with a logged error.
  bool Load(const std::filesystem::path& file);
  bool LoadTags(const std::filesystem::path& file);

  int NameToLayer(std::string_view name) const;  // -1 when unknown
  const std::string& LayerToName(int layer) const;
  bool IsKnownTag(std::string_view tag) const;
  const std::vector<std::string>& Tags() const { return tags; }

 private:
  std::array<std::string, kCount> names;
  std::vector<std::string> tags;
};

// A set of layers as a bit mask.
struct LayerMask {
  int value = 0;

  static constexpr LayerMask Everything() { return {~0}; }
  static constexpr LayerMask Nothing() { return {0}; }
  constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1; }
  constexpr operator int() const { return value; }

  // Name lookups use the current world's table.
  static int NameToLayer(std::string_view name);
  static std::string LayerToName(int layer);
  static LayerMask GetMask(std::initializer_list<std::string_view> names);
};

}  // namespace engine
