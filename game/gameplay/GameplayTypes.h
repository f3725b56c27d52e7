#pragma once
// Makes the gameplay's components and data assets loadable by name. Call once at start-up (the
// executable's type registry and tests do).
namespace Ferrox {

void RegisterGameplayTypes();

// One per area, each in its own folder.
void RegisterLevelTypes();
void RegisterAiTypes();
void RegisterPlayerTypes();
void RegisterWeaponTypes();
void RegisterBotTypes();

}  // namespace Ferrox
