/*
 * Holds the current language and reads texts from the table in it; SetLanguage stores the new name
 * before raising LanguageChanged, so a handler that calls Get already sees it.
 */
#include "engine/l10n/Localization.h"

#include "engine/base/Log.h"

namespace engine {

bool Localization::SetLanguage(std::string_view name) {
  if (!table.HasLanguage(name)) {
    Log::Warning("Unknown language '{}'; keeping '{}'", name, language);
    return false;
  }
  if (name == language) return true;
  language = name;
  LanguageChanged();
  return true;
}

std::string Localization::Get(std::string_view key) const {
  if (language.empty() && !table.Languages().empty()) return table.Get(key, table.Languages().front());
  return table.Get(key, language);
}

}  // namespace engine
