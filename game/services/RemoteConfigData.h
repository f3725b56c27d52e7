#pragma once
// Settings of the remote configuration: the cache file's name and password and the server addresses.
// The values come from the Configs/RemoteConfigData asset (a deployment setting); the code carries no
// password or address of its own.
#include <string>
#include <string_view>

#include "engine/scene/Ref.h"
#include "game/services/ModuleData.h"

namespace OVFramework::Services {

class RemoteConfigData : public ModuleData {
 public:
  static constexpr std::string_view TypeName = "RemoteConfigData";

  std::string configFileName = "config.bin";
  std::string configSecret;   // empty: the cache file is neither read nor written
  std::string serverURL;      // empty: nothing is downloaded
  std::string serverURLTest;  // copied, never read

  template <class V>
  void Fields(V& v) {
    v("configFileName", configFileName);
    v("configSecret", configSecret);
    v("serverURL", serverURL);
    v("serverURLTest", serverURLTest);
  }

  // The loaded asset; null when there is none.
  static RemoteConfigData* Data();

 private:
  static inline engine::Ref<RemoteConfigData> cache;
};

}  // namespace OVFramework::Services
