#pragma once
// Makes the UI types (and the tween components) loadable by name from layouts, and lets colour
// tweens reach sprite renderers.
namespace engine {
void RegisterUiTypes();
}
