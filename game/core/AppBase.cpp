/*
 * Holds the parts of the application base that need no template argument: the data version, the
 * loading and saving of named parts, and the choice of user id. The template calls them with its
 * own list of parts and id field.
 */
#include "game/core/AppBase.h"

#include "engine/platform/Device.h"
#include "engine/platform/Guid.h"
#include "engine/platform/KeyValueStore.h"
#include "game/core/KeychainAccess.h"

namespace OVFramework::Core::AppBaseDetail {

std::int64_t ReadDataVersion() { return engine::KeyValueStore::Default().GetLong(DataVersionKey, 0); }

void WriteDataVersion(std::int64_t value) {
  auto& store = engine::KeyValueStore::Default();
  store.SetLong(DataVersionKey, value);
  store.Save();
}

void LoadParts(const SaveObject& root, SaveDocument& document,
               const std::vector<std::pair<std::string, ISaveable*>>& parts) {
  for (const auto& [name, part] : parts) {
    // A part without saved data keeps its current state, so a document written before the part
    // existed still loads.
    if (!part || !root.Has(name)) continue;
    // Only the part's name: the message could quote saved data.
    try {
      part->Load(root[name], document);
    } catch (const std::exception&) {
      engine::Log::Error("The saved '{}' could not be loaded; it keeps its state", name);
    }
  }
}

void SaveParts(SaveObject& root, SaveDocument& document,
               const std::vector<std::pair<std::string, ISaveable*>>& parts) {
  // A null part leaves no key behind, which LoadParts later treats as absent.
  for (const auto& [name, part] : parts)
    if (part) root.Set(name, part->Save(document));
}

std::pair<std::string, bool> ResolveUserId(const std::string& preset) {
  if (!preset.empty()) return {preset, false};
  std::string stored = KeychainAccess::GetKeychainString();
  if (!stored.empty()) return {stored, false};
  std::string device = engine::Device::UniqueId();
  if (device.empty() || device == "n/a") device = engine::Guid::NewRandom().ToCompactString();
  // True makes Awake store the id, so later runs find it above even if the device reports another
  // one.
  return {device, true};
}

void StoreUserId(const std::string& id) { KeychainAccess::SetKeychainString(id); }

}  // namespace OVFramework::Core::AppBaseDetail
