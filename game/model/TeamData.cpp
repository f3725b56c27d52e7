/*
 * Adds one unit to the always-owned member, ignoring the save arguments.
 */
#include "game/model/TeamData.h"

void TeamData::LoadFrom(const OVFramework::Core::SaveObject&, OVFramework::Core::SaveDocument&) {
  GrantAlwaysOwned();
}

void TeamData::GrantAlwaysOwned() {
  if (_uniqueId == AlwaysOwnedId) AddAmount(1);
}
