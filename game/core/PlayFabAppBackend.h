/*
 * Adapts the backend client to the IAppBackend interface, so that callers can depend on the
 * interface alone.
 */
#pragma once
// The application's backend calls over the backend client.
#include "game/core/IAppBackend.h"

namespace OVFramework::Framework::PlayFabSDK {
// A forward declaration is enough here, because the class stores only a reference; the source file
// includes the full definition.
class PlayFabManager;
}

namespace OVFramework::Framework {

class PlayFabAppBackend : public IAppBackend {
 public:
  // The client must outlive this object.
  explicit PlayFabAppBackend(PlayFabSDK::PlayFabManager& client) : client(client) {}

  void Login(const std::string& customId, ResultCallback callback) override;
  std::string PlayfabId() const override;
  std::int64_t DataVerion() override;
  void ClientGetUserData(const std::string& key, DictionaryCallback callback) override;
  void ClientGetPlayerProfile(DictionaryCallback callback) override;
  void ClientUpdateUserData(const std::string& key, const std::string& value,
                            DataVersionCallback callback) override;

 private:
  // Not owned. As a reference it cannot be reseated, so the adapter stays with one client.
  PlayFabSDK::PlayFabManager& client;
};

}  // namespace OVFramework::Framework
