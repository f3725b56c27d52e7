#pragma once

namespace OVFramework::Core {

// Makes the application core's components loadable by name ("App", "Splash", "SoundManager", ...).
// Call once at start-up after the engine's and the model's types; later calls do nothing.
void RegisterCoreTypes();

}  // namespace OVFramework::Core
