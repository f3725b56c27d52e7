/*
 * Maps type names to factories that build a new logger on each call; Register adds to the map and
 * Find looks a name up without creating anything.
 */
#include "game/services/Analystics/LoggerRegistry.h"

#include <map>

#include "game/services/Analystics/AppAnalyticsLogger.h"
#include "game/services/Analystics/CrashReportingInit.h"
#include "game/services/Analystics/CustomEventLogger.h"

namespace OVFramework::Services::Analystics {

namespace {

// The built-in entries are inserted when the map is first used, so a later Register under the same
// name replaces them.
std::map<std::string, LoggerRegistry::Factory, std::less<>>& Factories() {
  static std::map<std::string, LoggerRegistry::Factory, std::less<>> factories{
      {std::string(AppAnalyticsLogger::TypeName), [] { return std::make_shared<AppAnalyticsLogger>(); }},
      {std::string(CustomEventLogger::TypeName), [] { return std::make_shared<CustomEventLogger>(); }},
      {std::string(CrashReportingInit::TypeName),
       [] { return std::make_shared<CrashReportingInit::Logger>(); }},
  };
  return factories;
}

}  // namespace

// The last factory registered for a name wins.
void LoggerRegistry::Register(std::string typeName, Factory factory) {
  Factories()[std::move(typeName)] = std::move(factory);
}

// The pointer refers into the map; std::map keeps it valid when other names are added.
const LoggerRegistry::Factory* LoggerRegistry::Find(std::string_view typeName) {
  auto& all = Factories();
  auto it = all.find(typeName);
  return it == all.end() ? nullptr : &it->second;
}

}  // namespace OVFramework::Services::Analystics
