/*
 * Keeps one map from type name to factory, which Register writes and Find reads.
 */
#include "game/services/Ads/ProviderRegistry.h"

#include <map>

#include "game/services/Ads/MediationProvider.h"

namespace OVFramework::Services::Ads {

namespace {
// Built on first use, so registration during static initialisation works too.
std::map<std::string, ProviderRegistry::Factory, std::less<>>& Factories() {
  static std::map<std::string, ProviderRegistry::Factory, std::less<>> factories{
      {std::string(MediationProvider::TypeName), [] { return std::make_shared<MediationProvider>(); }},
  };
  return factories;
}
}  // namespace

// An existing name gets the new factory.
void ProviderRegistry::Register(std::string typeName, Factory factory) {
  Factories()[std::move(typeName)] = std::move(factory);
}

// Null for an unknown name; registering other names leaves the returned pointer valid.
const ProviderRegistry::Factory* ProviderRegistry::Find(std::string_view typeName) {
  auto& all = Factories();
  auto it = all.find(typeName);
  return it == all.end() ? nullptr : &it->second;
}

}  // namespace OVFramework::Services::Ads
