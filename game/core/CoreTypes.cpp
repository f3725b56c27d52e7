/*
 * Registers the core components with the engine under the names by which they are looked up.
 */
#include "game/core/CoreTypes.h"

#include "engine/scene/TypeRegistration.h"
#include "game/core/App.h"
#include "game/core/BuildVersionText.h"
#include "game/core/Music.h"
#include "game/core/PoolableAudioSource.h"
#include "game/core/SoundManager.h"
#include "game/core/Splash.h"

namespace OVFramework::Core {

void RegisterCoreTypes() {
  // The initializer of a function-local static runs once, even with concurrent callers, so
  // repeated calls do not register the types again.
  static const bool done = [] {
    engine::RegisterType<Framework::App>("App");
    engine::RegisterType<Splash>("Splash");
    engine::RegisterType<BuildVersionText>("BuildVersionText");
    engine::RegisterType<Framework::Audio::SoundManager>("SoundManager");
    engine::RegisterType<Framework::Audio::Music>("Music");
    engine::RegisterType<Framework::Audio::PoolableAudioSource>("PoolableAudioSource");
    return true;
  }();
  (void)done;
}

}  // namespace OVFramework::Core
