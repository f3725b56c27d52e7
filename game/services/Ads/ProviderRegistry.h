#pragma once
// Ad provider types by full type name. The ad settings (which may come from the remote configuration)
// name providers; only registered names can be created. The mediation provider is registered from the start.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "game/services/Ads/IProvider.h"

namespace OVFramework::Services::Ads {

class ProviderRegistry {
 public:
  using Factory = std::function<std::shared_ptr<IProvider>()>;
  static void Register(std::string typeName, Factory factory);
  static const Factory* Find(std::string_view typeName);
};

}  // namespace OVFramework::Services::Ads
