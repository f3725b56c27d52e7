#pragma once

namespace OVFramework::Framework {

// Makes the model's asset and component types loadable by name ("WeaponData", "Inventory", ...).
// Call once at start-up, after the engine's render types (the pictures are sprites).
void RegisterModelTypes();

}  // namespace OVFramework::Framework
