/*
 * Keeps layer names by index and a list of tag names, fills them from JSON files and turns layer
 * names into bit masks. A new table starts with built-in names; Load then swaps the layer array as
 * a whole, while LoadTags adds to the tags already present. The static LayerMask functions ask the
 * current world's table, or a default table made on the spot when no world is current.
 */
#include "engine/scene/Layers.h"

#include <nlohmann/json.hpp>

#include <fstream>

#include "engine/base/Log.h"
#include "engine/scene/World.h"

namespace engine {

LayerTable::LayerTable() {
  names[0] = "Default";
  names[1] = "TransparentFX";
  names[2] = "Ignore Raycast";
  names[4] = "Water";
  names[5] = "UI";
  tags = {"Untagged", "Respawn", "Finish", "EditorOnly", "MainCamera", "Player", "GameController"};
}

namespace {
std::optional<nlohmann::json> ReadJsonFile(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) {
    Log::Error("Cannot read '{}'", file.string());
    return std::nullopt;
  }
  auto j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_discarded()) {
    Log::Error("'{}' is not valid JSON", file.string());
    return std::nullopt;
  }
  return j;
}
}  // namespace

bool LayerTable::Load(const std::filesystem::path& file) {
  auto j = ReadJsonFile(file);
  if (!j) return false;
  if (!j->is_array() || j->size() > kCount) {
    Log::Error("'{}': expected an array of at most 32 layer names", file.string());
    return false;
  }
  std::array<std::string, kCount> read;
  for (size_t i = 0; i < j->size(); ++i) {
    if (!(*j)[i].is_string()) {
      Log::Error("'{}': layer {} is not a string", file.string(), i);
      return false;
    }
    read[i] = (*j)[i].get<std::string>();
  }
  // Assigned only after the whole file has passed, so a bad entry leaves the old names intact.
  // Slots past the end of a short file become empty: three names also clear "Water" at 4 and "UI"
  // at 5.
  names = read;
  return true;
}

bool LayerTable::LoadTags(const std::filesystem::path& file) {
  auto j = ReadJsonFile(file);
  if (!j) return false;
  if (!j->is_array()) {
    Log::Error("'{}': expected an array of tag names", file.string());
    return false;
  }
  for (auto& t : *j)
    if (t.is_string() && !IsKnownTag(t.get<std::string>())) tags.push_back(t.get<std::string>());
  return true;
}

int LayerTable::NameToLayer(std::string_view name) const {
  // Unused slots hold empty strings, so an empty name would match one of them, slot 3 in the
  // default table.
  if (name.empty()) return -1;
  for (int i = 0; i < kCount; ++i)
    if (names[static_cast<size_t>(i)] == name) return i;
  return -1;
}

const std::string& LayerTable::LayerToName(int layer) const {
  static const std::string empty;
  if (layer < 0 || layer >= kCount) return empty;
  return names[static_cast<size_t>(layer)];
}

bool LayerTable::IsKnownTag(std::string_view tag) const {
  for (auto& t : tags)
    if (t == tag) return true;
  return false;
}

int LayerMask::NameToLayer(std::string_view name) {
  World* w = World::Current();
  return w ? w->Layers().NameToLayer(name) : LayerTable().NameToLayer(name);
}

std::string LayerMask::LayerToName(int layer) {
  World* w = World::Current();
  // The result must be a copy: the fallback table is destroyed when this statement ends.
  return w ? w->Layers().LayerToName(layer) : LayerTable().LayerToName(layer);
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  LayerMask mask;
  for (auto n : names) {
    int layer = NameToLayer(n);
    if (layer >= 0) mask.value |= 1 << layer;
  }
  return mask;
}

}  // namespace engine
