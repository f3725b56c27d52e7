#pragma once
// The backend calls of the application's start-up: the login and the once-per-run sync of the save
// copy and the online profile. PlayFabAppBackend forwards them to the backend client; tests use fakes.
// Every callback runs once, on the main thread.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace OVFramework::Framework {

class IAppBackend {
 public:
  using Dictionary = std::map<std::string, std::string>;
  using ResultCallback = std::function<void(bool ok, const std::string& error)>;
  using DictionaryCallback =
      std::function<void(bool ok, const std::string& error, const std::optional<Dictionary>& result)>;
  using DataVersionCallback = std::function<void(bool ok, const std::string& error, std::int64_t version)>;

  virtual ~IAppBackend() = default;
  virtual void Login(const std::string& customId, ResultCallback callback) = 0;
  virtual std::string PlayfabId() const = 0;
  // The backend data version last seen (kept under "PlayFabDataVersion").
  virtual std::int64_t DataVerion() = 0;
  virtual void ClientGetUserData(const std::string& key, DictionaryCallback callback) = 0;
  // "AvatarUrl", "DisplayName" and, with a location, "CountryCode".
  virtual void ClientGetPlayerProfile(DictionaryCallback callback) = 0;
  // Public permission; on success the version is the backend's new data version.
  virtual void ClientUpdateUserData(const std::string& key, const std::string& value,
                                    DataVersionCallback callback) = 0;
};

}  // namespace OVFramework::Framework
