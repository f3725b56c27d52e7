#pragma once

namespace engine {

// Input has no scene component types; kept so start-up registers every area the same way.
void RegisterInputTypes();

}  // namespace engine
