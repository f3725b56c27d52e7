#include "game/ui/menu/MenuTexts.h"

#include "game/core/App.h"

using OVFramework::Framework::App;

engine::Localization* MenuTexts::Table() {
  if (overrideTable) return overrideTable;
  // The table is the application's own; its language event is the only thing written through this.
  return App::IsVaild() ? const_cast<engine::Localization*>(App::Texts()) : nullptr;
}

std::string MenuTexts::Get(std::string_view key) {
  const engine::Localization* texts = Table();
  return texts ? texts->Get(key) : std::string(key);
}
