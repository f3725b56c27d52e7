#pragma once

namespace app {
// Makes every engine and game type loadable by name, once per process. Scenes, prefabs and data
// assets name their component and asset types; the executable and the whole-game tests call this
// before the first load.
void RegisterAllTypes();
}  // namespace app
