#pragma once
// Logger types by full type name. The analytics settings name loggers; only registered names can be
// created, so no settings text can reach an arbitrary type. The program's own loggers are registered
// from the start.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "game/services/Analystics/IAnalysticsLogger.h"

namespace OVFramework::Services::Analystics {

class LoggerRegistry {
 public:
  using Factory = std::function<std::shared_ptr<IAnalysticsLogger>()>;
  static void Register(std::string typeName, Factory factory);
  // Null when the name is not registered.
  static const Factory* Find(std::string_view typeName);
};

}  // namespace OVFramework::Services::Analystics
