/*
 * Keeps one string under a fixed key in the default key/value store, and saves the store after
 * each write.
 */
#include "game/core/KeychainAccess.h"

#include "engine/platform/KeyValueStore.h"

namespace OVFramework::Core {

std::string KeychainAccess::GetKeychainString() {
  return engine::KeyValueStore::Default().GetString(Key, "");
}

void KeychainAccess::SetKeychainString(std::string_view value) {
  auto& store = engine::KeyValueStore::Default();
  store.SetString(Key, value);
  store.Save();
}

}  // namespace OVFramework::Core
