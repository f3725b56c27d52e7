#pragma once

namespace engine {

// Makes the navigation components loadable by name. Call once at start-up.
void RegisterNavTypes();

}  // namespace engine
