/*
 * Keeps settings in three process-wide maps, one each for ints, strings and floats, which the
 * static methods of CustomPrefs share. Save copies them into a new tree of three sections, and
 * Load merges such a tree back through the same Set calls. Entries keep their insertion order, so
 * the tree is filled in the same order each time.
 */
#include "game/core/CustomPrefs.h"

#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/platform/KeyValueStore.h"
#include "game/core/SaveNumber.h"
#include "game/core/SaveString.h"

namespace OVFramework::Core {

namespace {

// Insertion-ordered map; replacing a value keeps its place.
template <class T>
class OrderedMap {
 public:
  // The pointer leads into `items`: a later Set of a new key may move the entries and Clear
  // removes them, so use it at once.
  const T* Find(std::string_view key) const {
    auto found = index.find(std::string(key));
    return found == index.end() ? nullptr : &items[found->second].second;
  }
  void Set(std::string_view key, T value) {
    // A new key gets the position its entry is about to take: the third key gets 2. Positions,
    // unlike pointers, stay right when the vector reallocates.
    auto [found, inserted] = index.try_emplace(std::string(key), items.size());
    if (inserted)
      items.emplace_back(std::string(key), std::move(value));
    else
      items[found->second].second = std::move(value);
  }
  // Both containers must be emptied together, or `index` would hold positions that no longer
  // exist.
  void Clear() {
    items.clear();
    index.clear();
  }
  const std::vector<std::pair<std::string, T>>& Items() const { return items; }

 private:
  std::vector<std::pair<std::string, T>> items;
  std::unordered_map<std::string, std::size_t> index;
};

struct Maps {
  OrderedMap<int> ints;
  OrderedMap<std::string> strings;
  OrderedMap<float> floats;
};

// Built on first use, so it does not depend on the initialization order of other statics.
Maps& Prefs() {
  static Maps maps;
  return maps;
}

constexpr std::string_view kShowedControlsPopup = "ShowedControlsPopup";

}  // namespace

bool CustomPrefs::HasKey(std::string_view key) {
  auto& p = Prefs();
  return p.ints.Find(key) || p.strings.Find(key) || p.floats.Find(key);
}

void CustomPrefs::SetInt(std::string_view key, int value) { Prefs().ints.Set(key, value); }
void CustomPrefs::SetString(std::string_view key, std::string_view value) {
  Prefs().strings.Set(key, std::string(value));
}
void CustomPrefs::SetFloat(std::string_view key, float value) { Prefs().floats.Set(key, value); }

// Looks in the int map alone: a key stored only as a float or string gives the default.
int CustomPrefs::GetInt(std::string_view key, int defaultValue) {
  const int* value = Prefs().ints.Find(key);
  return value ? *value : defaultValue;
}

std::string CustomPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  const std::string* value = Prefs().strings.Find(key);
  return value ? *value : std::string(defaultValue);
}

float CustomPrefs::GetFloat(std::string_view key, float defaultValue) {
  const float* value = Prefs().floats.Find(key);
  return value ? *value : defaultValue;
}

// The caller owns the returned tree, which holds all three sections even when a map is empty.
std::unique_ptr<SaveObject> CustomPrefs::Save() {
  auto& p = Prefs();
  auto ints = std::make_unique<SaveObject>();
  for (const auto& [key, value] : p.ints.Items()) ints->Set(key, value);
  auto floats = std::make_unique<SaveObject>();
  for (const auto& [key, value] : p.floats.Items()) floats->Set(key, value);
  auto strings = std::make_unique<SaveObject>();
  for (const auto& [key, value] : p.strings.Items()) strings->Set(key, std::string_view(value));
  auto root = std::make_unique<SaveObject>();
  root->Set(SaveTag::Int, std::move(ints));
  root->Set(SaveTag::Float, std::move(floats));
  root->Set(SaveTag::String, std::move(strings));
  return root;
}

// A null value fails the cast too and returns early, before the flag is looked up in the device
// store. That lookup comes after the three merges so that a saved flag wins. HasKey checks every
// map, so an entry of any type under that name prevents the copy.
void CustomPrefs::Load(const SaveValue* value) {
  auto* root = dynamic_cast<const SaveObject*>(value);
  if (!root) return;
  auto& p = Prefs();
  if (auto* ints = root->GetAs<SaveObject>(SaveTag::Int))
    for (const auto& [key, item] : *ints) p.ints.Set(key, SaveValue::AsInt(item.get()));
  if (auto* floats = root->GetAs<SaveObject>(SaveTag::Float))
    for (const auto& [key, item] : *floats) p.floats.Set(key, SaveValue::AsFloat(item.get()));
  if (auto* strings = root->GetAs<SaveObject>(SaveTag::String))
    for (const auto& [key, item] : *strings) p.strings.Set(key, SaveValue::AsString(item.get()));
  // A flag that older builds kept in the device store is copied in once.
  if (!HasKey(kShowedControlsPopup))
    p.ints.Set(kShowedControlsPopup, engine::KeyValueStore::Default().GetInt(kShowedControlsPopup, 0));
}

void CustomPrefs::Clear() {
  auto& p = Prefs();
  p.ints.Clear();
  p.strings.Clear();
  p.floats.Clear();
}

}  // namespace OVFramework::Core
