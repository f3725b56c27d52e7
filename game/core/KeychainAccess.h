#pragma once
// The user id in the device's key/value store. It is the only credential of the backend login: never log it.
#include <string>
#include <string_view>

namespace OVFramework::Core {

class KeychainAccess {
 public:
  static constexpr std::string_view Key = "KeychainUserId";

  // Empty text when nothing is stored.
  static std::string GetKeychainString();
  // Stores the id and saves the store at once.
  static void SetKeychainString(std::string_view value);
};

}  // namespace OVFramework::Core
