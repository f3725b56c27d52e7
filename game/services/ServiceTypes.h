#pragma once
// Makes the services' settings assets and scene components loadable by name. Call once at start-up
// (the executable's type registry and tests do).
namespace OVFramework::Services {

void RegisterServiceTypes();

}  // namespace OVFramework::Services
