#pragma once
// The screens' texts: the application's localisation table, or the key itself without one (tests).
#include <string>
#include <string_view>

#include "engine/base/Format.h"
#include "engine/l10n/Localization.h"

class MenuTexts {
 public:
  static engine::Localization* Table();
  static std::string Get(std::string_view key);
  template <class... Args>
  static std::string Format(std::string_view key, const Args&... args) {
    return engine::Format(Get(key), args...);
  }
  // Tests hand in their own table.
  static void SetTable(engine::Localization* table) { overrideTable = table; }

 private:
  static inline engine::Localization* overrideTable = nullptr;
};
