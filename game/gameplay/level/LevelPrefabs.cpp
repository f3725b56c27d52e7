/*
 * Tries each prefab name in list order, placing a copy or else switching on the child object
 * paired with it by index.
 */
#include "game/gameplay/level/LevelPrefabs.h"

#include "engine/base/Log.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Resources.h"

void LevelPrefabs::Awake() {
  for (size_t i = 0; i < _prefabs.size(); ++i) {
    const engine::GameObject* prefab = engine::Resources::Load<engine::GameObject>(_prefabs[i]);
    if (prefab) {
      engine::Instantiate(*prefab)->SetName(prefab->Name());
      continue;
    }
    engine::Log::Warning("The level has no '{}' yet", _prefabs[i]);
    // The fallback list may be shorter or hold empty entries; such a prefab is then just left out.
    if (i < _fallbacks.size() && !_fallbacks[i].empty()) {
      if (engine::Transform* fallback = transform().Find(_fallbacks[i]))
        fallback->gameObject().SetActive(true);
    }
  }
}
