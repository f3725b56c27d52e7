#pragma once

namespace engine {
// Makes the animator, controllers and clips loadable by name from JSON.
void RegisterAnimTypes();
}  // namespace engine
