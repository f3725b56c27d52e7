#pragma once
// The game's texts in the current language. Until a language is set, texts come from the table's first
// language.
#include <string>
#include <string_view>

#include "engine/base/Event.h"
#include "engine/base/Format.h"
#include "engine/l10n/LocalizationTable.h"

namespace engine {

class Localization {
 public:
  LocalizationTable& Table() { return table; }
  const LocalizationTable& Table() const { return table; }

  // Switches to a language of the table. An unknown name is refused with a warning (the current
  // language stays). LanguageChanged is raised only when the language actually changes.
  bool SetLanguage(std::string_view name);
  // The language set last; empty until one is set.
  const std::string& Language() const { return language; }

  std::string Get(std::string_view key) const;
  // The text of `key` used as a composite format: Format("hud.ammo", clip, reserve).
  template <class... Args>
  std::string Format(std::string_view key, const Args&... args) const {
    return engine::Format(Get(key), args...);
  }

  Event<> LanguageChanged;

 private:
  LocalizationTable table;
  std::string language;
};

}  // namespace engine
