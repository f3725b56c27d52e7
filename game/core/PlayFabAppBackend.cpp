/*
 * Forwards each backend call to the client and keeps no results of its own. Callbacks are taken by
 * value and moved on, so this object holds none of them and the client decides when they run.
 */
#include "game/core/PlayFabAppBackend.h"

#include "game/model/PlayFabManager.h"

namespace OVFramework::Framework {

void PlayFabAppBackend::Login(const std::string& customId, ResultCallback callback) {
  client.Login(customId, std::move(callback));
}

// Read from the client on each call, so no copy here can go stale.
std::string PlayFabAppBackend::PlayfabId() const { return client.PlayfabId(); }

std::int64_t PlayFabAppBackend::DataVerion() { return client.DataVerion(); }

void PlayFabAppBackend::ClientGetUserData(const std::string& key, DictionaryCallback callback) {
  client.ClientGetUserData(key, std::move(callback));
}

void PlayFabAppBackend::ClientGetPlayerProfile(DictionaryCallback callback) {
  client.ClientGetPlayerProfile(std::move(callback));
}

void PlayFabAppBackend::ClientUpdateUserData(const std::string& key, const std::string& value,
                                             DataVersionCallback callback) {
  client.ClientUpdateUserData(key, value, std::move(callback));
}

}  // namespace OVFramework::Framework
